/*
 * Makes the smaller levels of a picture and of its alpha bitmap, each scaled from the full-size
 * bitmap. ConvertPicture first brings the alpha bitmap to the picture's size and turns it grey,
 * while BuildLevels expects that done. Both end in BuildOwned, which checks the options and then
 * fills the levels.
 */
#include "formats/kvpic/MipmapBuilder.h"

#include "formats/kvpic/GreyConverter.h"
#include "formats/kvpic/PictureScaler.h"

namespace nvx::kvpic {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool CheckOptions(const platform::Bitmap& picture, const ConvertOptions& options, std::string* error) {
  if (options.imageCount < kMinImageCount || options.imageCount > kMaxImageCount)
    return Fail(error, "The number of images must be 1 to 5!");
  if (options.filter.filter && (options.filter.softness < kMinSoftness || options.filter.softness > kMaxSoftness))
    return Fail(error, "The softness must be 1 to 10!");
  if (picture.width <= 0 || picture.height <= 0) return Fail(error, "The picture is empty!");
  // The smallest level decides: 20 x 8 allows 4 images, as 8 >> 3 is 1, but not 5, as 8 >> 4 is 0.
  const int last = options.imageCount - 1;
  if ((picture.width >> last) == 0 || (picture.height >> last) == 0) {
    return Fail(error, "A picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                           " pixels is too small for " + std::to_string(options.imageCount) + " images!");
  }
  return true;
}

}  // namespace

platform::Bitmap PrepareAlpha(const platform::Bitmap& alpha, int pictureWidth, int pictureHeight) {
  platform::Bitmap grey = ScaleBitmap(alpha, pictureWidth, pictureHeight, kAlphaResizeSettings);
  MakeGrey(grey);
  return grey;
}

namespace {

// Both bitmaps are the builder's own; alpha may be null.
bool BuildOwned(platform::Bitmap picture, platform::Bitmap* alpha, const ConvertOptions& options, PictureLevels& out,
                std::string* error) {
  // Cleared before the checks, so a refusal leaves no levels of an earlier call.
  out = PictureLevels();
  if (!CheckOptions(picture, options, error)) return false;
  if (alpha && (alpha->width != picture.width || alpha->height != picture.height))
    return Fail(error, "The alpha bitmap does not have the size of the picture!");
  out.colour.resize(size_t(options.imageCount));
  if (alpha) out.alpha.resize(size_t(options.imageCount));
  // Three images of 100 x 50 give levels of 50 x 25 and 25 x 12; halves are rounded down.
  for (int i = 1; i < options.imageCount; ++i) {
    const int w = picture.width >> i;
    const int h = picture.height >> i;
    out.colour[size_t(i)] = ScaleBitmap(picture, w, h, options.filter);
    if (alpha) out.alpha[size_t(i)] = ScaleBitmap(*alpha, w, h, options.filter);
  }
  // The full-size bitmaps move in last, because the loop still scales from them and a move gives
  // up their pixels.
  out.colour[0] = std::move(picture);
  if (alpha) out.alpha[0] = std::move(*alpha);
  return true;
}

}  // namespace

bool BuildLevels(platform::Bitmap picture, const platform::Bitmap* preparedAlpha, const ConvertOptions& options,
                 PictureLevels& out, std::string* error) {
  if (!preparedAlpha) return BuildOwned(std::move(picture), nullptr, options, out, error);
  // BuildOwned moves the alpha bitmap into the result, so the caller's const one is copied first.
  platform::Bitmap alpha = *preparedAlpha;
  return BuildOwned(std::move(picture), &alpha, options, out, error);
}

bool ConvertPicture(platform::Bitmap picture, const platform::Bitmap* alpha, const ConvertOptions& options,
                    PictureLevels& out, std::string* error) {
  if (!alpha) return BuildOwned(std::move(picture), nullptr, options, out, error);
  if (alpha->width <= 0 || alpha->height <= 0) {
    out = PictureLevels();
    return Fail(error, "The alpha bitmap is empty!");
  }
  // Width and height are read before the picture is moved away in the next call.
  platform::Bitmap prepared = PrepareAlpha(*alpha, picture.width, picture.height);
  return BuildOwned(std::move(picture), &prepared, options, out, error);
}

}  // namespace nvx::kvpic
