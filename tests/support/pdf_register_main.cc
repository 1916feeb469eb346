// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// pdf_register_of FILE.pdf: writes the register that the numbered cards of
// FILE.pdf stand for on standard output; status 1 when a card is unreadable.

#include <gtest/gtest.h>

#include <iostream>

#include "support/pdf_register.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Uso: pdf_register_of FILE.pdf\n";
    return 2;
  }
  // The reader reports what it cannot read as test failures.
  ::testing::InitGoogleTest();
  std::string text;
  bool failed = false;
  {
    class Listener : public ::testing::EmptyTestEventListener {
     public:
      explicit Listener(bool& failed) : failed_(failed) {}
      void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed()) {
          failed_ = true;
          std::cerr << result.message() << '\n';
        }
      }

     private:
      bool& failed_;
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new Listener(failed));
    text = cartelle::pdf_test::RegisterOfPdf(argv[1]);
  }
  std::cout << text;
  return failed ? 1 : 0;
}
