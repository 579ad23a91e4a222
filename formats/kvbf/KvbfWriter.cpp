/*
 * Builds the whole font in memory and then writes it with a single call. Numbers go out low byte
 * first whatever the machine's byte order, in the layout DecodeKvbf reads. Success is reported
 * only after the file has been closed without an error.
 */
#include "formats/kvbf/KvbfWriter.h"

#include <algorithm>

namespace nvx::kvbf {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'B', 'M', 'P', 'F', 'N', 'T'};
constexpr size_t kNameFieldSize = 32;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

void PutName(std::vector<uint8_t>& out, const std::string& name) {
  const size_t length = std::min(name.size(), size_t(kMaxPictureNameLength));
  out.insert(out.end(), name.begin(), name.begin() + std::ptrdiff_t(length));
  // Zeros fill the rest of the 32 bytes: a name of 5 gets 27, and the longest kept name still gets
  // one, which DecodeKvbf needs to accept it.
  out.resize(out.size() + kNameFieldSize - length, 0);
}

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

}  // namespace

std::vector<uint8_t> EncodeFont(const FontParams& params, const FontLayout& layout) {
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  Put32(out, 1);
  PutName(out, params.pictureName);
  Put16(out, uint16_t(kLetterCount));
  Put16(out, uint16_t(params.spaceWidth));
  Put16(out, uint16_t(params.letterSpacing));
  Put16(out, layout.letterHeight);
  for (const LetterPlace& letter : layout.letters) {
    Put16(out, letter.code);
    Put16(out, letter.x);
    Put16(out, letter.y);
    Put16(out, letter.width);
  }
  return out;
}

bool WriteFont(IFileSystem& fs, PrintFunction print, const char* path, const FontParams& params,
               const FontLayout& layout, std::string* error) {
  FileHandle* file = fs.OpenWrite(path);
  if (!file) return Fail(error, "Could not create output file!");
  const std::vector<uint8_t> bytes = EncodeFont(params, layout);
  const bool written = fs.Write(file, bytes.data(), int(bytes.size())) == int(bytes.size());
  // Closing comes before the result is judged, so the handle is given back after a failed write
  // too.
  const bool closed = fs.Close(file) != 0;
  if (!written || !closed) return Fail(error, "Could not write output file!");
  if (print) print((std::string("KVBFCreator: Font file '") + path + "' successfully written!\n").c_str());
  return true;
}

}  // namespace nvx::kvbf
