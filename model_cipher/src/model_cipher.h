// The enciphered model package: readers that turn a package into its named
// members, writers that build one from a folder, and small file helpers.
// Messages go to standard output, one flushed line each; no secret is ever
// part of a message.
//
// Package plaintext (little-endian): an 8-byte length and the TAB-joined
// member names, then per member an 8-byte length and its bytes, then zero
// padding to a 16-byte boundary. The whole plaintext is AES-256-CBC
// enciphered with a key and IV derived from a passphrase (or fixed ones).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace model_cipher {

// Member name to member bytes. Readers add and replace entries, never remove.
using PackageFiles = std::map<std::string, std::vector<unsigned char>>;

// 0 read; -1 passphrase not 16..48 bytes or file unreadable; -2 content
// inconsistent (wrong passphrase or damaged file), or the members do not fit
// in memory.
int decrypt(const std::string& path, const std::string& passphrase, PackageFiles& files);
// The same over len bytes at data: 0, -1 (passphrase length), -2 (content).
int decrypt(const unsigned char* data, long len, const std::string& passphrase,
            PackageFiles& files);
// With the build's fixed key and IV: false for an unreadable file or bad content.
bool decrypt(const std::string& path, PackageFiles& files);

// Packages every regular file of folder (see ReadFolder) into output_path.
// 0 written; -1 passphrase not 16..48 bytes, folder listing failed, member
// unreadable or output not writable (then no output is written).
int encrypt(const std::string& output_path, const std::string& passphrase,
            const std::string& folder);
bool encrypt(const std::string& output_path, const std::string& folder);

// The 48 bytes derived from a passphrase: 0..31 the key, 32..47 the IV.
void warp_key(const std::string& passphrase, std::vector<unsigned char>& out);

// Appends folder + "/" + name for every entry whose name has at least 4
// bytes, in listing order; entry types are not examined. A listing that fails
// part way prints "read " + folder + " failed." and appends nothing.
void ReadFolder(const std::string& folder, std::vector<std::string>& paths);
// One pair per line of the text file, split at the line's last TAB; a line
// without TAB gives (line, line). An unopenable file yields nothing.
void ReadFileList(const std::string& path, std::vector<std::pair<std::string, std::string>>& pairs);
// true when path is a regular file that could be opened; bytes then hold it.
bool read_bin_file(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace model_cipher
