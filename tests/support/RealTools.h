#pragma once

#include <gtest/gtest.h>

#include <string>

// Files made by the programs that people make them with, run in the test.
namespace qm::test {

// Runs the shell command in `folder`; fails with what the command wrote to its error output when it fails. The
// picture tools are named by their full paths where the machine may have other programs of the same name.
::testing::AssertionResult runTool(const std::string& folder, const std::string& command);

// A small program of Python's standard library that writes pictures and archives that no tool writes as wanted:
//   python3 made.py ppm WIDTH HEIGHT        a picture as a PPM on its output, its top left quarter red, its top right
//                                           green and its lower half blue, in as little memory as a row
//   python3 made.py png WIDTH HEIGHT FILE   the same as an 8-bit PNG
//   python3 made.py icc SIZE FILE           a print profile of SIZE bytes, which exiftool takes into a JPEG
//   python3 made.py zip FILE MODE NAME=TEXT...  an archive as python's zipfile writes it (MODE "utf8"), as zip tools
//                                           on Chinese Windows do (MODE "gbk": names in GBK, no UTF-8 flag, made on
//                                           MS-DOS) or with the Unicode path extra field over GBK bytes made on Unix
//                                           (MODE "extra")
// The script's path in `folder`, written there on the first call.
std::string madeScript(const std::string& folder);

}  // namespace qm::test
