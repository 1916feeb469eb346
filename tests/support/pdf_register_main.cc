// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors

// pdf_register_of FILE.pdf [LAYOUT_FILE]: writes the register that the
// numbered cards of FILE.pdf stand for on standard output, the cards placed
// as LAYOUT_FILE places them (the classic layout's by default); status 1
// when a card is unreadable.

#include <gtest/gtest.h>

#include <iostream>

#include "support/pdf_register.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "Uso: pdf_register_of FILE.pdf [IMPAGINAZIONE]\n";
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
    text = argc == 3 ? cartelle::pdf_test::RegisterOfPdf(
                           argv[1], cartelle::pdf_test::PlacesOfLayout(argv[2]))
                     : cartelle::pdf_test::RegisterOfPdf(argv[1]);
  }
  std::cout << text;
  return failed ? 1 : 0;
}
