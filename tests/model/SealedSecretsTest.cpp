// Secrets sealed under the key file of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/SealedSecrets.h"
#include "support/TestSupport.h"

namespace {

TEST(SealedSecrets, ASealedSecretOpensOnlyWithItsKeyAndIntact) {
  TempFolder folder;
  secrets::SetKeyFile(folder.File("shop.key"));
  std::string first, second, opened, error;
  ASSERT_TRUE(secrets::Seal("Key&42", first, error)) << error;
  ASSERT_TRUE(secrets::Seal("Key&42", second, error)) << error;
  // Each seal is new: two seals of one key never match.
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find("Key&42"), std::string::npos);
  EXPECT_TRUE(secrets::IsSealed(first));
  ASSERT_TRUE(secrets::Open(first, opened, error)) << error;
  EXPECT_EQ(opened, "Key&42");
  EXPECT_EQ(std::filesystem::file_size(folder.File("shop.key")), 32u);

  // A value changed by a single character is refused, as is an empty one.
  std::string changed = first;
  changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& stored : {changed, std::string("sealed1:"), std::string("sealed1:@@")}) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(secrets::Open(stored, opened, error));
    EXPECT_EQ(error, "The key file " + folder.File("shop.key") +
                         " that the secret was sealed under is missing or is not the one it was "
                         "sealed with");
  }
  // What was stored before sealing came in reads as it is; nothing seals to
  // nothing.
  ASSERT_TRUE(secrets::Open("typed-key", opened, error));
  EXPECT_EQ(opened, "typed-key");
  ASSERT_TRUE(secrets::Seal("", first, error));
  EXPECT_EQ(first, "");
  secrets::SetKeyFile({});
  EXPECT_FALSE(secrets::Seal("Key&42", first, error));
  EXPECT_EQ(error, "No key file is set for sealing secrets");
}

}  // namespace
