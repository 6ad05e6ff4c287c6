// The digests against the standard test vectors, and the random source's length and spread.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Digest.h"

namespace {

// Pairs one digest function with an input and the lowercase hex text it must return, so one loop
// can test different digests.
struct Vector {
    std::string (*digest)(std::string_view);
    std::string input;
    std::string hex;
};

TEST(DigestTest, StandardVectors) {
    // A million bytes are 15625 whole 64-byte blocks, so this vector runs the digest over many
    // blocks and leaves the padding a block of its own.
    const std::string million(1000000, 'a');
    const Vector vectors[] = {
        {engine::Md5Hex, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {engine::Md5Hex, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {engine::Sha1Hex, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {engine::Sha1Hex, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {engine::Sha256Hex, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {engine::Sha256Hex, std::string("a\0b", 3),
         "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    // A failure prints the input's size, not its text, which for one vector is a million
    // characters long.
    for (const Vector& v : vectors) EXPECT_EQ(v.digest(v.input), v.hex) << v.input.size() << " bytes";
}

TEST(DigestTest, RandomHexHasTheLengthAskedAndDiffers) {
    // 600 bytes take three calls of the entropy source.
    for (size_t bytes : {size_t{1}, size_t{16}, size_t{600}}) {
        std::string hex = engine::RandomHex(bytes);
        // Each byte gives two hex digits, so 600 bytes must give 1200 characters.
        EXPECT_EQ(hex.size(), 2 * bytes);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    // Two draws of 128 bits practically never agree by chance, so equal texts mean a source that
    // repeats itself.
    EXPECT_NE(engine::RandomHex(16), engine::RandomHex(16));
}

}  // namespace
