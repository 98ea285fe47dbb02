#pragma once
// A dev backend on a free port, the app's backend client on it with its session kept in a
// scratch preferences file, and scratch box and cache stores: what sign-in and sign-out touch.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "support/temp_dir.h"

namespace pexaro::test {

class AuthBackendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh dev backend with these options, and the client on it.
  void restartServer(std::vector<std::string> args);
  // The newest mail the dev backend "sent" to the address (null when none).
  nlohmann::json lastMail(const std::string& email) const;
  // A fresh address, so tests never collide on the demo accounts.
  std::string freshEmail(const std::string& tag) const;

  std::unique_ptr<DevBackendProcess> server_;
  std::unique_ptr<TempDir> dir_;
};

}  // namespace pexaro::test
