#pragma once

#include <cstddef>
#include <cstdint>

// 192 pages of read-only data in a library of their own, no two pages alike.
constexpr std::size_t kPageTablePages = 192;
constexpr std::size_t kPageTableWords = kPageTablePages * 4096 / sizeof(std::uint64_t);

// Where the table lies in the library (through a call: a program naming the table itself would read the copy
// the loader makes of it in the program's own data).
extern "C" const std::uint64_t* test_page_table();
