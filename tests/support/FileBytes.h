/*
 * Lets a test build an expected file from hex text and joined parts, write or read it whole, and
 * cut out a range to compare.
 */
#pragma once

// Whole files as bytes, and bytes written as hex text, for the tests of binary file formats.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes ReadBytes(const std::string& path)
{
    // A file that cannot be opened reads as no bytes, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// "7C 56 34 12" -> bytes.
inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        // Items are split at white space and read in base 16; one that does not start as a number
        // makes stoul throw.
        bytes.push_back(static_cast<unsigned char>(std::stoul(item, nullptr, 16)));
    }
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t size)
{
    if (offset >= bytes.size()) {
        return {};
    }
    // A range past the end is shortened: offset 6, size 10 of 8 bytes gives the last 2.
    const std::size_t end = std::min(bytes.size(), offset + size);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(end));
}
