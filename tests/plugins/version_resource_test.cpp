// The version resource that Windows hosts and Explorer show for each shipped file: product,
// vendor, description and the project's version, numeric and as text.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Each case pairs a shipped binary's path with the product name and original file name its
// resource must carry. The product name also names the test instance in the instantiation below.
struct Shipped {
  const char* path;
  const char* product;
  const char* file;
};

// Looks up one entry in the string table keyed 040904B0. It answers an empty string when the query
// fails or the value is empty, so a missing entry fails any comparison with a non-empty
// expectation instead of crashing. The value is read up to its terminator, not by length.
std::string stringValue(const std::vector<char>& block, const char* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(block.data(), key.c_str(), &value, &length) || length == 0) return {};
  return std::string(static_cast<const char*>(value));
}

class VersionResource : public ::testing::TestWithParam<Shipped> {};

TEST_P(VersionResource, NamesTheProductVendorAndVersion) {
  const Shipped& s = GetParam();
  DWORD ignored = 0;
  // A size of zero means the file has no version resource at all. The handle out-parameter is
  // required by the call but never used.
  const DWORD size = GetFileVersionInfoSizeA(s.path, &ignored);
  ASSERT_GT(size, 0u) << s.path << " has no version resource";
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(s.path, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root path "\\" yields the fixed record. The expectations below pack the version so that,
  // for 1.2.3, the file version's high word is 0x00010002 and its low word 0x00030000, the low 16
  // bits of the low word being expected zero.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, (DWORD{QLN_VERSION_MAJOR} << 16) | QLN_VERSION_MINOR);
  EXPECT_EQ(fixed->dwFileVersionLS, DWORD{QLN_VERSION_PATCH} << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);

  EXPECT_EQ(stringValue(block, "ProductName"), s.product);
  EXPECT_EQ(stringValue(block, "CompanyName"), "Quellin");
  EXPECT_EQ(stringValue(block, "FileVersion"), QLN_VERSION);
  EXPECT_EQ(stringValue(block, "ProductVersion"), QLN_VERSION);
  EXPECT_EQ(stringValue(block, "OriginalFilename"), s.file);
  // The description only has to contain the product name somewhere, not equal it.
  EXPECT_NE(stringValue(block, "FileDescription").find(s.product), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, VersionResource,
                         ::testing::Values(Shipped{QLN_LUNIVEX_PATH, "Lunivex", "QLN_Lunivex.dll"},
                                           Shipped{QLN_DRAVIMO_PATH, "Dravimo", "QLN_Dravimo.dll"},
                                           Shipped{QLN_PLUGHOST_PATH, "plughost", "plughost.exe"}),
                         [](const auto& info) { return std::string(info.param.product); });

}  // namespace
