/*
 * Checks the type names stored in the agent's library file against the types registered in the
 * running process. One helper finds the library on disk from the address of a function in it,
 * another cuts out its .mox.type section, and a third splits that into names. Both tests look each
 * name up with typeNode and stop at the first one that has no type.
 */
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mox/Describe.h"
#include "types/PeloTcamAgentTypes.h"

namespace {

// The bytes of section `name` of the ELF file at `path`, empty when it has none.
std::string sectionOf(std::string const& path, std::string const& name) {
  std::ifstream in(path, std::ios::binary);
  std::string const file{std::istreambuf_iterator<char>(in), {}};
  auto const& header = *reinterpret_cast<ElfW(Ehdr) const*>(file.data());
  auto const* const sections = reinterpret_cast<ElfW(Shdr) const*>(file.data() + header.e_shoff);
  // Section names sit in a string table of their own: e_shstrndx is the index of its section, and
  // each sh_name is an offset into it.
  char const* const names = file.data() + sections[header.e_shstrndx].sh_offset;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    if (name == names + sections[i].sh_name) {
      return file.substr(sections[i].sh_offset, sections[i].sh_size);
    }
  }
  return {};
}

std::string libraryFile() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&Hardware::Pelo::AradTcam::loadPeloTcamAgentTypes), &info);
  return info.dli_fname;
}

// Splits at NUL bytes and skips runs of them, so padding adds no empty names: the bytes A, NUL,
// NUL, B, C, NUL give A and BC.
std::vector<std::string> namesIn(std::string const& section) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < section.size(); ++at) {
    if (section[at] == '\0') continue;
    names.emplace_back(section.c_str() + at);
    // Lands on the NUL that ends this name; the loop's increment then steps past it.
    at += names.back().size();
  }
  return names;
}

TEST(TypeNamesTest, TheLibraryFileNamesEveryTypeItDescribes) {
  std::string const section = sectionOf(libraryFile(), ".mox.type");
  EXPECT_EQ(section.size(), 3585u);
  std::vector<std::string> const names = namesIn(section);
  // Stops on a wrong count, which keeps the indexes below in range.
  ASSERT_EQ(names.size(), 63u);
  EXPECT_EQ(names.front(), "Hardware::Pelo::AradTcam::TcamQueryFailureCmd");
  EXPECT_EQ(names[15], "Hardware::Kbp::LsnStatus");
  EXPECT_EQ(names[31], "Hardware::Pelo::AradTcam::BankMap");
  EXPECT_EQ(names.back(), "Hardware::Kbp::NopWriteCmd");
  for (std::string const& name : names) {
    Mox::MoxType const* const type = Mox::MoxType::typeNode(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(name.substr(name.rfind("::") + 2), type->name());
  }
}

// Enumerators, keys and members of the framework, which dispatch does not know.
bool registeredOnly(Mox::Described const& type, std::string const& name) {
  for (auto const& row : type.rows()) {
    if (row->name == name) return row->isRegisteredOnly();
  }
  // A type's own row decides before its base's, and a name found in neither counts as not
  // registered only.
  return type.describedBase() && registeredOnly(*type.describedBase(), name);
}

// Registration and dispatch name each attribute alike, by name and by number.
TEST(TypeNamesTest, EveryRegisteredAttributeAgreesByNameAndNumber) {
  for (std::string const& name : namesIn(sectionOf(libraryFile(), ".mox.type"))) {
    Mox::MoxType const* const type = Mox::MoxType::typeNode(name);
    ASSERT_NE(type, nullptr) << name;
    // The on-chip machine leaves that declaration to its base.
    EXPECT_EQ(type->hasGenericIfSupport(), name != "Hardware::Pelo::AradTcam::AradTcamSm") << name;
    // The reference cast throws for a type that is not Described, which fails the test.
    auto const& described = dynamic_cast<Mox::Described const&>(*type);
    for (Mox::Ptr<Mox::MoxAttr> const& attr : type->attributeQueue()) {
      if (registeredOnly(described, attr->name())) continue;
      EXPECT_EQ(type->attrScope().attr(attr->name()), attr) << name << " " << attr->name();
      EXPECT_EQ(type->attributeName(attr->id()), attr->name()) << name << " " << attr->id();
    }
  }
}

}  // namespace
