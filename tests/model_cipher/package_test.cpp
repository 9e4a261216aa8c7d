/*
 * Packs folders with encrypt(), reads them back with decrypt() and compares members, return codes
 * and stdout text. The calls with a passphrase return 0 or a negative code, -2 from decrypt()
 * meaning bad content; those without one return bool. The helpers build a plaintext by hand with
 * layout() and turn it into a package with encipher(), or open one with decipher(), so writer and
 * reader are also checked apart from each other. Only one stdout capture can be open at a time, so
 * every CaptureStdout() needs its GetCapturedStdout() before the next.
 */
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_cipher/src/aes_wrappers.h"
#include "model_cipher/src/model_cipher.h"
#include "model_cipher/src/package_content.h"
#include "tests/model_cipher/failing_readdir.h"
#include "tests/model_cipher/temp_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;
using model_cipher::PackageFiles;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

const std::string kPass = "package-pass-0123456789";  // 23 bytes, like the engine's
const std::string kPass16(16, 'p');
const std::string kPass48(48, 'q');

// A failed read is recorded as a test failure, but the test goes on with whatever is in b.
Bytes file_bytes(const std::string& path) {
  Bytes b;
  EXPECT_TRUE(model_cipher::read_bin_file(path, b));
  return b;
}

// The plaintext of a package, deciphered with the key material of pass.
Bytes decipher(const Bytes& package, const std::string& pass) {
  Bytes km;
  model_cipher::warp_key(pass, km);
  Bytes plain;
  // The 48 bytes of key material are split in two: the first 32 are the AES key, the last 16 the
  // IV.
  EXPECT_EQ(ZORVIK_AES::aes_256_cbc_decrypt(package, plain, km.data(), 32, km.data() + 32, 16), 0);
  return plain;
}

// Enciphers a hand-made plaintext (zero-padded) as a package of pass.
Bytes encipher(const Bytes& plain, const std::string& pass) {
  Bytes km;
  model_cipher::warp_key(pass, km);
  Bytes c;
  // The vector form pads with zeros to a whole block, so the parser sees up to 15 zero bytes after
  // a hand-made plaintext. Cases that depend on how much data is left must count them.
  EXPECT_EQ(ZORVIK_AES::aes_256_cbc_encrypt(plain, c, km.data(), 32, km.data() + 32, 16), 0);
  return c;
}

// Writes the length as eight bytes, lowest first: 11 becomes 0B followed by seven zeros.
void put_len(Bytes& b, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put_text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// Plaintext with the given name block and member bodies.
Bytes layout(const std::string& names, const std::vector<std::string>& bodies) {
  // The names form one block joined by TABs, and each body follows with its own length. Names and
  // bodies are not matched against each other, so a test can ask for too few or too many bodies.
  // layout("a\tb", {"1", "2"}) takes 8 + 3 + 8 + 1 + 8 + 1 = 29 bytes.
  Bytes b;
  put_len(b, names.size());
  put_text(b, names);
  for (const auto& s : bodies) {
    put_len(b, s.size());
    put_text(b, s);
  }
  return b;
}

TEST(ModelPackage, TwoFilesRoundTripThroughTheirByteLayout) {
  TempDir dir;
  dir.write("src/a.txt", "xyz");
  dir.write("src/b.bin", "");
  const std::string out = dir / "pkg";
  CaptureStdout();
  ASSERT_EQ(model_cipher::encrypt(out, kPass, dir / "src"), 0);
  EXPECT_EQ(GetCapturedStdout(), "files total size (with metadata): 48\nencryption success.\n");

  const Bytes package = file_bytes(out);
  ASSERT_EQ(package.size(), 48u);
  const Bytes plain = decipher(package, kPass);
  // 8 + 11 + 8 + 3 + 8 + 0 = 38 bytes, then 10 zero bytes of padding.
  const bool a_first = plain[8] == 'a';
  // Members are stored in the order the folder was listed, which is not fixed, so both orders are
  // accepted. Byte 8 is the first after the length of the name block and tells which name came
  // first.
  const Bytes expected =
      a_first ? layout("a.txt\tb.bin", {"xyz", ""}) : layout("b.bin\ta.txt", {"", "xyz"});
  ASSERT_EQ(expected.size(), 38u);
  Bytes padded = expected;
  padded.resize(48, 0);
  EXPECT_EQ(plain, padded);

  PackageFiles files;
  CaptureStdout();
  ASSERT_EQ(model_cipher::decrypt(out, kPass, files), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
  // The map compares equal whichever member was written first.
  EXPECT_EQ(files, (PackageFiles{{"a.txt", bytes_of("xyz")}, {"b.bin", {}}}));

  // The overload for a buffer in memory must give the same members as the one for a file.
  PackageFiles from_buffer;
  ASSERT_EQ(model_cipher::decrypt(package.data(), 48, kPass, from_buffer), 0);
  EXPECT_EQ(from_buffer, files);
}

TEST(ModelPackage, EmptyOrMissingFolderGivesOneEmptyMember) {
  TempDir dir;
  dir.mkdir("empty");
  struct Case {
    std::string folder;
    std::string message;
  };
  // An empty name block still stands for one name, the empty one. The plaintext is therefore two
  // zero lengths, 8 + 8 = 16 bytes, and reads back as a single empty member. A missing folder or
  // an empty folder name adds a message but is no failure.
  for (const Case& c :
       {Case{dir / "empty", ""}, Case{dir / "none", dir / "none" + " don't exist.\n"},
        Case{"", "folder name invalid, plz check.\n"}}) {
    const std::string out = dir / "pkg";
    CaptureStdout();
    ASSERT_EQ(model_cipher::encrypt(out, kPass, c.folder), 0) << c.folder;
    EXPECT_EQ(GetCapturedStdout(),
              c.message + "files total size (with metadata): 16\nencryption success.\n");
    PackageFiles files;
    ASSERT_EQ(model_cipher::decrypt(out, kPass, files), 0);
    EXPECT_EQ(files, (PackageFiles{{"", {}}}));
  }
}

TEST(ModelPackage, WriterTakesRegularFilesOfFourOrMoreBytesOfName) {
  TempDir dir;
  dir.write("src/abc", "short name");
  dir.write("src/abcd", "four");
  dir.write("src/sub.d/inner.txt", "not a member");
  // The link is followed, so its member holds the target's bytes, and its name has just the four
  // bytes needed. The subfolder is neither stored nor entered, though its name is long enough.
  std::filesystem::create_symlink(dir / "src/abcd", dir / "src/link");
  CaptureStdout();
  ASSERT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "src/"), 0);
  GetCapturedStdout();
  PackageFiles files;
  ASSERT_EQ(model_cipher::decrypt(dir / "pkg", kPass, files), 0);
  EXPECT_EQ(files, (PackageFiles{{"abcd", bytes_of("four")}, {"link", bytes_of("four")}}));
}

TEST(ModelPackage, PassphraseLengthIsChecked) {
  TempDir dir;
  dir.write("src/data.bin", "payload");
  // 16 and 48 are the accepted ends of the range, 15 and 49 their refused neighbours.
  for (const std::size_t len : {15u, 16u, 48u, 49u, 0u}) {
    const std::string pass(len, 'k');
    const bool ok = len >= 16 && len <= 48;
    const std::string msg = ok ? "" : "encrypt failed, key should be 16~48 bytes\n";
    const std::string out = dir / ("pkg" + std::to_string(len));

    CaptureStdout();
    EXPECT_EQ(model_cipher::encrypt(out, pass, dir / "src"), ok ? 0 : -1) << len;
    const std::string written = GetCapturedStdout();
    if (!ok) {
      EXPECT_EQ(written, msg);
      EXPECT_FALSE(std::filesystem::exists(out));
      // The readers check before touching the file.
      PackageFiles files;
      CaptureStdout();
      // The file does not exist, yet only the passphrase message appears, so the passphrase is
      // checked before the file is opened.
      EXPECT_EQ(model_cipher::decrypt(dir / "missing", pass, files), -1);
      EXPECT_EQ(GetCapturedStdout(), msg);
      CaptureStdout();
      // With a good passphrase an empty buffer gives -2, so -1 shows that the passphrase is looked
      // at first here too.
      EXPECT_EQ(model_cipher::decrypt(nullptr, 0, pass, files), -1);
      EXPECT_EQ(GetCapturedStdout(), msg);
      continue;
    }
    PackageFiles files;
    ASSERT_EQ(model_cipher::decrypt(out, pass, files), 0);
    EXPECT_EQ(files.at("data.bin"), bytes_of("payload"));
  }
  // Every passphrase byte counts, up to the 48th.
  Bytes a, b;
  // The two passphrases differ in their 48th byte alone, so equal key material would mean that
  // this byte is dropped.
  model_cipher::warp_key(std::string(47, 'x') + "y", a);
  model_cipher::warp_key(std::string(48, 'x'), b);
  EXPECT_EQ(a.size(), 48u);
  EXPECT_NE(a, b);
}

TEST(ModelPackage, WrongPassphraseIsAContentErrorNeverAFault) {
  TempDir dir;
  dir.write("src/model.bin", std::string(1000, 'm'));
  dir.write("src/config.yaml", "a: 1\n");
  CaptureStdout();
  ASSERT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "src"), 0);
  GetCapturedStdout();
  const Bytes package = file_bytes(dir / "pkg");
  int content_errors = 0;
  for (int i = 0; i < 64; ++i) {
    // One or two digits make this 24 or 25 bytes long, still an accepted length, so the call gets
    // as far as deciphering.
    const std::string wrong = kPass + std::to_string(i);
    PackageFiles files;
    CaptureStdout();
    const int rc =
        model_cipher::decrypt(package.data(), static_cast<long>(package.size()), wrong, files);
    const std::string said = GetCapturedStdout();
    // A wrong key is noticed by lengths that do not fit the data. Random bytes can fit by chance,
    // so 0 is tolerated here and the count below limits how often.
    ASSERT_TRUE(rc == -2 || rc == 0);
    if (rc == -2) {
      ++content_errors;
      EXPECT_EQ(said, "encrypt failed, key is wrong\n");
    }
  }
  EXPECT_GT(content_errors, 60);
}

TEST(ModelPackage, DamagedOrEmptyPackagesAreContentErrors) {
  TempDir dir;
  CaptureStdout();
  ASSERT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "none"), 0);
  GetCapturedStdout();
  const Bytes good = file_bytes(dir / "pkg");
  // The good package is a single block of 16 bytes; one byte less is no longer a whole number of
  // blocks.
  const std::string unaligned(reinterpret_cast<const char*>(good.data()), 15);
  for (const std::string& content : {std::string(), unaligned}) {
    const std::string p = dir.write("bad", content);
    PackageFiles files;
    CaptureStdout();
    EXPECT_EQ(model_cipher::decrypt(p, kPass, files), -2);
    EXPECT_EQ(GetCapturedStdout(), "encrypt failed, key is wrong\n");
    CaptureStdout();
    // The overload without a passphrase reports the same damage as false, with the same message.
    EXPECT_FALSE(model_cipher::decrypt(p, files));
    EXPECT_EQ(GetCapturedStdout(), "encrypt failed, key is wrong\n");
  }
  PackageFiles files;
  CaptureStdout();
  EXPECT_EQ(model_cipher::decrypt(good.data(), 0, kPass, files), -2);
  EXPECT_EQ(model_cipher::decrypt(good.data(), 15, kPass, files), -2);
  // The length is signed, so a negative one must be turned down before it is used as a size.
  EXPECT_EQ(model_cipher::decrypt(good.data(), -16, kPass, files), -2);
  GetCapturedStdout();
  EXPECT_TRUE(files.empty());
}

TEST(ModelPackage, MissingPackageFile) {
  TempDir dir;
  const std::string p = dir / "missing";
  // Two lines are expected: first the message that read_bin_file also gives, then the package
  // reader's own.
  const std::string msg = "open " + p + " failed.\nopen to read output file " + p + " failed.\n";
  PackageFiles files;
  CaptureStdout();
  EXPECT_EQ(model_cipher::decrypt(p, kPass, files), -1);
  EXPECT_EQ(GetCapturedStdout(), msg);
  CaptureStdout();
  EXPECT_FALSE(model_cipher::decrypt(p, files));
  EXPECT_EQ(GetCapturedStdout(), msg);
  CaptureStdout();
  EXPECT_EQ(model_cipher::decrypt(dir.path(), kPass, files), -1) << "a folder is no package";
  GetCapturedStdout();
}

TEST(ModelPackage, FixedKeyVariantsRoundTrip) {
  TempDir dir;
  dir.write("src/detection.mnn", "net");
  CaptureStdout();
  // Without a passphrase the arguments are just the output path and the folder, and the result is
  // a bool, where success is true and not 0.
  ASSERT_TRUE(model_cipher::encrypt(dir / "pkg", dir / "src"));
  // 8 + 13 + 8 + 3 is exactly 32, so this package needs no padding.
  EXPECT_EQ(GetCapturedStdout(), "files total size (with metadata): 32\nencryption success.\n");
  PackageFiles files;
  ASSERT_TRUE(model_cipher::decrypt(dir / "pkg", files));
  EXPECT_EQ(files, (PackageFiles{{"detection.mnn", bytes_of("net")}}));
}

TEST(ModelPackage, WriterFailuresWriteNothing) {
  TempDir dir;
  dir.write("src/good.bin", "g");
  // The folder lists this link, but it cannot be opened as its target does not exist. One such
  // member fails the whole package, even though good.bin is readable.
  std::filesystem::create_symlink(dir / "nowhere", dir / "src/dangling");
  CaptureStdout();
  EXPECT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "src"), -1);
  EXPECT_EQ(GetCapturedStdout(), "open " + (dir / "src/dangling") + " failed.\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pkg"));
  CaptureStdout();
  EXPECT_FALSE(model_cipher::encrypt(dir / "pkg", dir / "src"));
  GetCapturedStdout();
  EXPECT_FALSE(std::filesystem::exists(dir / "pkg"));

  // A TAB in a member's name would split it into two names on reading.
  dir.write("tabbed/ok.bin", "o");
  dir.write("tabbed/a\tb.bin", "t");
  CaptureStdout();
  EXPECT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "tabbed"), -1);
  EXPECT_EQ(GetCapturedStdout(), "file name of " + (dir / "tabbed/a\tb.bin") + " holds a TAB.\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pkg"));

  // The writer does not create missing parent folders. The size line comes before the failure, so
  // the content is already put together when the output is opened.
  const std::string out = dir / "no/such/dir/pkg";
  CaptureStdout();
  EXPECT_EQ(model_cipher::encrypt(out, kPass, dir / "none"), -1);
  EXPECT_EQ(GetCapturedStdout(), dir / "none" + " don't exist.\n" +
                                     "files total size (with metadata): 16\n" +
                                     "open to write output file " + out + " failed.\n");
}

// A folder whose listing fails part way gives no package, not an empty one.
TEST(ModelPackage, FolderThatCannotBeListedIsAFailure) {
  TempDir dir;
  dir.write("src/model.mnn", "m");
  const std::string out = dir / "pkg";
  const std::string message = "read " + (dir / "src") + " failed.\n";
  {
    const FailingReaddir failing(1, EOVERFLOW);
    CaptureStdout();
    EXPECT_EQ(model_cipher::encrypt(out, kPass, dir / "src"), -1);
    EXPECT_EQ(GetCapturedStdout(), message);
  }
  {
    // A new object is needed for the second call, as the first has used up its one good entry.
    const FailingReaddir failing(1, EOVERFLOW);
    CaptureStdout();
    EXPECT_FALSE(model_cipher::encrypt(out, dir / "src"));
    EXPECT_EQ(GetCapturedStdout(), message);
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The content parser over hand-made plaintexts, enciphered as a package.
TEST(ModelPackage, ContentParsing) {
  struct Case {
    const char* what;
    Bytes plain;
    int rc;
    PackageFiles files;
  };
  Bytes high_bits;
  // The low 32 bits say 3 and the bits above them must be ignored; the member's length of 2 below
  // does the same with the topmost bit set.
  put_len(high_bits, 3 | (std::uint64_t{0xABCD} << 32));
  put_text(high_bits, "one");
  put_len(high_bits, 2 | (std::uint64_t{1} << 63));
  put_text(high_bits, "xy");

  Bytes too_long = layout("a\tb", {"1"});
  // Member b claims 100 bytes but has 5, and padding from 33 to 48 bytes adds only 15 more.
  put_len(too_long, 100);
  put_text(too_long, "short");

  Bytes names_overrun;
  // The claim has to exceed the padded data, not just the three letters: 11 bytes are padded to
  // 16, which leaves 8 after the length, one fewer than 9.
  put_len(names_overrun, 9);
  put_text(names_overrun, "abc");

  // In the missing record case the plaintext has 8 + 5 + 9 + 9 = 31 bytes and one byte of padding,
  // too little for another length. Eight or more bytes of padding would read as a zero length and
  // give an empty member c, so changing its names or bodies can change the result.
  const std::vector<Case> cases = {
      {"duplicate names keep the later member",
       layout("m\tm", {"first", "second"}),
       0,
       {{"m", bytes_of("second")}}},
      {"high 32 bits of lengths ignored", high_bits, 0, {{"one", bytes_of("xy")}}},
      {"k TABs give k + 1 names, empty ones kept",
       layout("\tx\t", {"1", "2", "3"}),
       0,
       {{"", bytes_of("3")}, {"x", bytes_of("2")}}},
      {"bytes after the last member ignored",
       layout("a", {"1", "junk"}),
       0,
       {{"a", bytes_of("1")}}},
      {"missing record fails, earlier members stay",
       layout("a\tb\tc", {"1", "2"}),
       -2,
       {{"a", bytes_of("1")}, {"b", bytes_of("2")}}},
      {"member longer than what is left", too_long, -2, {{"a", bytes_of("1")}}},
      {"name block longer than what is left", names_overrun, -2, {}},
      {"name block length of 0xffffffff", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, -2, {}},
  };
  for (const Case& c : cases) {
    const Bytes package = encipher(c.plain, kPass);
    PackageFiles files;
    CaptureStdout();
    EXPECT_EQ(
        model_cipher::decrypt(package.data(), static_cast<long>(package.size()), kPass, files),
        c.rc)
        << c.what;
    GetCapturedStdout();
    // Compared after failures as well: members read before the bad record stay in the map.
    EXPECT_EQ(files, c.files) << c.what;
  }
}

TEST(ModelPackage, ReadersAddToTheMapAndReplaceSameNames) {
  const Bytes package = encipher(layout("a\tb", {"new", "2"}), kPass);
  // "a" is to be replaced and "keep", which the package does not hold, is to be left alone.
  PackageFiles files{{"a", bytes_of("old")}, {"keep", bytes_of("k")}};
  ASSERT_EQ(model_cipher::decrypt(package.data(), static_cast<long>(package.size()), kPass, files),
            0);
  EXPECT_EQ(files,
            (PackageFiles{{"a", bytes_of("new")}, {"b", bytes_of("2")}, {"keep", bytes_of("k")}}));
}

TEST(ModelPackage, ParserStaysInsideShortBuffers) {
  // Every prefix of a valid plaintext, parsed from an exactly sized heap copy,
  // so a read past the end shows under the sanitizers.
  const Bytes plain = layout("ab\tcd", {"123", "4567"});
  // The plaintext has 8 + 5 + 8 + 3 + 8 + 4 = 36 bytes, and only n = 36 may parse; at 35 the last
  // member lacks one byte. The parser is called directly because padding would hide the exact end.
  for (std::size_t n = 0; n <= plain.size(); ++n) {
    const std::vector<unsigned char> copy(plain.begin(), plain.begin() + n);
    PackageFiles files;
    EXPECT_EQ(model_cipher::parse_package_content(copy.data(), copy.size(), files),
              n == plain.size())
        << n;
  }
}

}  // namespace

namespace {

// Writes members of pseudo-random bytes (from seed) into dir's "src" folder
// and returns what a package of that folder must read back as.
PackageFiles write_noise_members(TempDir& dir, unsigned seed,
                                 const std::vector<std::pair<std::string, std::size_t>>& members) {
  PackageFiles expected;
  // The state runs on from one member to the next, so their contents differ, while a fixed seed
  // gives the same bytes on every run. Unsigned arithmetic wraps around, and the shift takes the
  // higher bits, which vary better than the low ones in this kind of generator.
  unsigned x = seed;
  for (const auto& [name, size] : members) {
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 23);
    dir.write("src/" + name, data);
    expected[name] = bytes_of(data);
  }
  return expected;
}

// Members far larger than the reader's buffers and not aligned to cipher
// blocks, read from a file and from memory, whole and cut short.
TEST(ModelPackage, LargeUnalignedMembersRoundTrip) {
  TempDir dir;
  const PackageFiles expected =
      write_noise_members(dir, 7, {{"big.mnn", 700001}, {"tiny", 5}, {"mid.bin", 262147}});
  CaptureStdout();
  ASSERT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "src"), 0);
  GetCapturedStdout();

  PackageFiles files;
  ASSERT_EQ(model_cipher::decrypt(dir / "pkg", kPass, files), 0);
  EXPECT_EQ(files, expected);
  const Bytes package = file_bytes(dir / "pkg");
  files.clear();
  ASSERT_EQ(model_cipher::decrypt(package.data(), static_cast<long>(package.size()), kPass, files),
            0);
  EXPECT_EQ(files, expected);

  // About half of the package, rounded down to whole blocks: 962208 bytes become 481104. The cut
  // is aligned, so the failure has to come from a member that runs past the end.
  const Bytes cut(package.begin(), package.begin() + package.size() / 32 * 16);
  dir.write("cut", std::string(cut.begin(), cut.end()));
  files.clear();
  CaptureStdout();
  EXPECT_EQ(model_cipher::decrypt(dir / "cut", kPass, files), -2);
  EXPECT_EQ(model_cipher::decrypt(cut.data(), static_cast<long>(cut.size()), kPass, files), -2);
  GetCapturedStdout();
}

// Members at and around the size of the pieces the reader fills, and one
// large enough for huge pages, come back byte for byte.
TEST(ModelPackage, MembersFilledPieceByPieceAreByteEqual) {
  TempDir dir;
  // Taken from the library, so the sizes below stay on both sides of the boundary if the constant
  // changes.
  const std::size_t piece = model_cipher::kMemberPiece;
  const PackageFiles expected = write_noise_members(dir, 99,
                                                    {{"at.bin", piece},
                                                     {"below.bin", piece - 1},
                                                     {"above.bin", piece + 1},
                                                     {"huge.mnn", (5u << 20) + 3}});
  CaptureStdout();
  ASSERT_EQ(model_cipher::encrypt(dir / "pkg", kPass, dir / "src"), 0);
  GetCapturedStdout();
  PackageFiles files;
  ASSERT_EQ(model_cipher::decrypt(dir / "pkg", kPass, files), 0);
  // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of the maps.
  EXPECT_TRUE(files == expected);
  const Bytes package = file_bytes(dir / "pkg");
  files.clear();
  ASSERT_EQ(model_cipher::decrypt(package.data(), static_cast<long>(package.size()), kPass, files),
            0);
  EXPECT_TRUE(files == expected);
}

}  // namespace
