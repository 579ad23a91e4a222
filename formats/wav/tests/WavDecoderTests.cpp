// The WAV reader: what it plays, how it converts, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "formats/wav/WavDecoder.h"
#include "testing/WavBytes.h"

namespace nvx::wav {
namespace {

using nvx::test::Wav;

TEST(WavDecoder, MixesChannelsAndConvertsTheRate) {
  std::vector<int16_t> out;
  std::string error;
  // Stereo at twice the output rate: every other frame, both channels averaged.
  std::vector<uint8_t> stereo = Wav(2, 44100, 16, {100, 300, 0, 0, -1000, -3000, 0, 0});
  ASSERT_TRUE(DecodeWav(stereo.data(), stereo.size(), 22050, out, &error)) << error;
  // Samples 0 and 1 come from frames 0 and 2: (100 + 300) / 2 = 200 and (-1000 - 3000) / 2 =
  // -2000.
  EXPECT_EQ(out, (std::vector<int16_t>{200, -2000}));
  std::vector<uint8_t> bytes8 = Wav(1, 22050, 8, {-128, 0, 127});
  ASSERT_TRUE(DecodeWav(bytes8.data(), bytes8.size(), 22050, out, &error)) << error;
  // Each value is scaled by 256, so the loudest positive one reaches 127 * 256 = 32512 and not
  // 32767.
  EXPECT_EQ(out, (std::vector<int16_t>{-32768, 0, 32512}));
}

// The head alone says what decoding would give: the same samples counted
// and the same files refused.
TEST(WavDecoder, TheHeadCountsTheSamplesDecodingGives) {
  struct Case {
    std::vector<uint8_t> bytes;
    int rate;
  };
  // The counts by hand: 5 stereo frames at half the rate give 2, 3 frames at the same rate give 3,
  // 5 frames at double the rate give 10, and an empty data chunk gives 0 and is still accepted.
  const Case cases[] = {
      {Wav(2, 44100, 16, {100, 300, 0, 0, -1000, -3000, 0, 0, 5, 5}), 22050},
      {Wav(1, 22050, 8, {-128, 0, 127}), 22050},
      {Wav(1, 11025, 16, {1, 2, 3, 4, 5}), 22050},
      {Wav(1, 22050, 16, {}), 22050},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> out;
    WavHead head;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.bytes.data(), c.bytes.size(), c.rate, out, &error)) << error;
    ASSERT_TRUE(ReadWavHead(c.bytes.data(), c.bytes.size(), c.rate, head, &error)) << error;
    EXPECT_EQ(head.count, out.size());
  }
  std::vector<uint8_t> bad = Wav(1, 22050, 16, {1, 2, 3});
  // The format chunk's body starts at 12 + 8 = 20 with the format tag, which has to be 1.
  bad[20] = 3;
  WavHead head;
  std::string error;
  EXPECT_FALSE(ReadWavHead(bad.data(), bad.size(), 22050, head, &error));
  EXPECT_EQ(error, "only PCM samples can be played");
}

// Read piece by piece, the head comes out as from the whole file, and the
// samples are never read: only the bytes before them and the chunk heads after.
TEST(WavDecoder, TheHeadReadInPiecesLeavesTheSamplesUnread) {
  std::vector<uint8_t> trailing = Wav(1, 22050, 16, {1, 2, 3, 4, 5});
  // A chunk after the samples makes the reader step over them to reach the next chunk head; the 10
  // sample bytes are even in number, so no padding lies between.
  trailing.insert(trailing.end(), {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
  std::vector<std::vector<uint8_t>> files = {Wav(2, 44100, 16, {100, 300, 0, 0, -1000, -3000}),
                                             Wav(1, 11025, 8, {1, 2, 3}), trailing};
  // Offsets in the 44-byte head: 20 is the format tag, 22 the channels, 34 the bits, 36 the name
  // of the data chunk and 41 the second byte of its length. With 0xFF there the length of 6
  // becomes 0xFF06 = 65286, far past the end. A cut to 40 bytes leaves 4 after the format chunk,
  // too few for a chunk head, so the file counts as holding no samples.
  const std::function<void(std::vector<uint8_t>&)> damages[] = {
      [](auto& b) { b[0] = 'X'; },   [](auto& b) { b[20] = 3; },    [](auto& b) { b[34] = 24; },
      [](auto& b) { b[22] = 6; },    [](auto& b) { b[41] = 0xFF; }, [](auto& b) { b[36] = 'x'; },
      [](auto& b) { b.resize(10); }, [](auto& b) { b.resize(40); },
  };
  for (const auto& damage : damages) {
    files.push_back(Wav(1, 22050, 16, {1, 2, 3}));
    damage(files.back());
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::vector<uint8_t>& bytes = files[i];
    WavHead whole, pieces;
    // Both start with the same mark, which a successful read leaves alone, so the comparison below
    // also catches an error set by only one of the two.
    std::string wholeError = "-", piecesError = "-";
    const bool wholeOk = ReadWavHead(bytes.data(), bytes.size(), 22050, whole, &wholeError);
    // Wav() puts the length of the samples at 40 and the samples from 44.
    const size_t sampleStart = 44;
    // A file cut before byte 44 has no samples; an end of 0 means no read can count as touching
    // them.
    const size_t sampleEnd = bytes.size() < 44 ? 0 : 44 + (size_t(bytes[40]) | size_t(bytes[41]) << 8);
    bool readSamples = false;
    const WavReader read = [&](size_t offset, uint8_t* to, size_t count) {
      EXPECT_LE(offset + count, bytes.size()) << i;
      // Tests whether two half-open ranges overlap. The head of the data chunk covers 36 to 44 and
      // ends just where the samples begin, so reading it does not count.
      readSamples |= offset < sampleEnd && offset + count > sampleStart;
      std::copy_n(bytes.data() + offset, count, to);
      return true;
    };
    EXPECT_EQ(ReadWavHead(read, bytes.size(), 22050, pieces, &piecesError), wholeOk) << i;
    EXPECT_EQ(piecesError, wholeError) << i;
    // For a refused file both heads still hold their initial zeros, because ReadWavHead resets the
    // head first and fills it only after the last check.
    EXPECT_EQ(pieces.count, whole.count) << i;
    EXPECT_EQ(pieces.sampleOffset, whole.sampleOffset) << i;
    EXPECT_FALSE(readSamples) << i;
  }
  WavHead head;
  std::string error;
  const WavReader failing = [](size_t, uint8_t*, size_t) { return false; };
  // The first file is undamaged, so the refusal can come only from the reader.
  EXPECT_FALSE(ReadWavHead(failing, files[0].size(), 22050, head, &error));
  EXPECT_EQ(error, "the file could not be read");
}

TEST(WavDecoder, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Each case spoils one property of a file that would otherwise play, so the refusal can be put
  // down to that property.
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"not PCM", [](auto& b) { b[20] = 3; }},
      {"24 bits", [](auto& b) { b[34] = 24; }},
      {"six channels", [](auto& b) { b[22] = 6; }},
      {"chunk past the end",
       [](auto& b) {
         // The length becomes 0xFFFF = 65535 while only 6 bytes follow the chunk head.
         b[40] = 0xFF;
         b[41] = 0xFF;
       }},
      {"no data chunk", [](auto& b) { b[36] = 'x'; }},
      {"cut head", [](auto& b) { b.resize(10); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Wav(1, 22050, 16, {1, 2, 3});
    c.damage(bytes);
    std::vector<int16_t> out;
    std::string error;
    EXPECT_FALSE(DecodeWav(bytes.data(), bytes.size(), 22050, out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // DecodeWav sizes out only after the head has passed, so a refusal leaves no partial samples.
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

}  // namespace
}  // namespace nvx::wav
