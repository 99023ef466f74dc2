// Other programs run without a shell: the arguments reach them as they are,
// the environment is the one asked for, and both output streams come back.
#include <gtest/gtest.h>

#include <string>

#include "platform/Process.h"
#include "support/TestSupport.h"

namespace {

TEST(Process, ArgumentsReachTheProgramAsTheyAre) {
  const process::Result result =
      process::Run({"printf", {"%s|", "a b", "$HOME;ls", "`id`", "*", "'quoted'"}});
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "a b|$HOME;ls|`id`|*|'quoted'|");
  EXPECT_EQ(result.err, "");
}

TEST(Process, TheEnvironmentIsTheOneAskedFor) {
  setenv("ZADO_PROCESS_DROPPED", "x", 1);
  setenv("ZADO_PROCESS_REPLACED", "old", 1);
  const process::Result result =
      process::Run({"env",
                    {},
                    {{"ZADO_PROCESS_SET", "a b;c"}, {"ZADO_PROCESS_REPLACED", "new"}},
                    {"ZADO_PROCESS_DROPPED"}});
  unsetenv("ZADO_PROCESS_DROPPED");
  unsetenv("ZADO_PROCESS_REPLACED");
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_NE(result.out.find("\nZADO_PROCESS_SET=a b;c\n"), std::string::npos);
  EXPECT_NE(result.out.find("\nZADO_PROCESS_REPLACED=new\n"), std::string::npos);
  EXPECT_EQ(result.out.find("ZADO_PROCESS_REPLACED=old"), std::string::npos);
  EXPECT_EQ(result.out.find("ZADO_PROCESS_DROPPED"), std::string::npos);
  EXPECT_NE(result.out.find("\nPATH="), std::string::npos);
}

TEST(Process, ExitStatusLongOutputAndMissingPrograms) {
  EXPECT_EQ(process::Run({"false", {}}).exitCode, 1);

  // More than a pipe holds, while the other stream stays open.
  const process::Result many = process::Run({"seq", {"1", "200000"}});
  EXPECT_EQ(many.exitCode, 0);
  EXPECT_EQ(many.out.size(), 1288895u);
  EXPECT_EQ(many.out.substr(many.out.size() - 7), "200000\n");

  EXPECT_TRUE(process::IsInstalled("env"));
  EXPECT_EQ(process::FindProgram("zado-no-such-program"), "");
  const process::Result missing = process::Run({"zado-no-such-program", {}});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.error, "zado-no-such-program was not found");
}

}  // namespace
