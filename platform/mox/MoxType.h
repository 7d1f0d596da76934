#pragma once

// Type descriptors and attribute descriptions. A descriptor is made once per type, on first use,
// and lives for the process. What the registration records in it (its attributes, constructor
// arguments and kind) serves introspection and name look-up; dispatch by number does not need it.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "mox/GenericIf.h"
#include "mox/PtrInterface.h"
#include "mox/Types.h"

namespace Mox {

class MoxType;

// One attribute or function attribute of a type as the registration described it. A type's
// attribute scope is a MoxAttr too: its members are the type's attributes, found by name.
class MoxAttr : public PtrInterface {
 public:
  struct AttrFlags {
    U32 low = 0;
    U32 high = 0;
    bool operator==(AttrFlags const&) const = default;
  };
  using MoxAttrIntrospectionFlags = U32;
  // A parameter of a function, or a constructor argument of a collection's element.
  using Parameter = std::pair<String8, String8>;

  MoxAttr(String8 name, MoxType const* owner, MoxType const* type, AttrFlags flags, AttributeId id);

  String8 const& name() const { return name_; }
  MoxType const* owner() const { return owner_; }
  MoxType const* attrType() const { return type_; }
  AttrFlags flags() const { return flags_; }
  AttributeId id() const { return id_; }

  MoxType const* keyType() const { return keyType_; }
  void keyTypeIs(MoxType const* type) { keyType_ = type; }
  Ptr<MoxAttr const> const& keyAttr() const { return keyAttr_; }
  String8 const& keyName() const { return keyName_; }
  void keyNameIs(String8 name) { keyName_ = std::move(name); }
  MoxAttrIntrospectionFlags introspectionFlags() const { return introspectionFlags_; }
  void introspectionFlagsIs(MoxAttrIntrospectionFlags flags) { introspectionFlags_ = flags; }
  std::vector<Parameter> const& parameters() const { return parameters_; }
  void parameterNameQEnq(String8 name) { parameters_.emplace_back(std::move(name), String8()); }
  void parameterTypeQEnq(String8 typeName);
  // A setting of the framework's own that some collections receive.
  std::optional<U32> memberSetting() const { return memberSetting_; }
  void memberSettingIs(U32 setting) { memberSetting_ = setting; }

  // The same description, belonging to a derived type.
  virtual Ptr<MoxAttr> copyFor(MoxType const* owner) const;

  // As a scope. A new attribute replaces one of the same name.
  Ptr<MoxAttr> attr(String8 const& name) const;
  Ptr<MoxAttr> attrIs(String8 const& name, MoxType const* type, Ptr<MoxAttr const> const& keyAttr,
                      Ptr<MoxAttr const> const& second, AttrFlags flags, AttributeId id);
  void attrDel(String8 const& name);
  void memberIs(Ptr<MoxAttr> const& member);

 private:
  String8 name_;
  MoxType const* owner_;
  MoxType const* type_;
  AttrFlags flags_;
  AttributeId id_;
  MoxType const* keyType_ = nullptr;
  Ptr<MoxAttr const> keyAttr_;
  String8 keyName_;
  MoxAttrIntrospectionFlags introspectionFlags_ = 0;
  std::vector<Parameter> parameters_;
  std::optional<U32> memberSetting_;
  std::map<String8, Ptr<MoxAttr>> members_;
};

class MoxType : public PtrInterface {
 public:
  struct MoxTypeFlags {
    U64 word = 0;
  };
  static constexpr U64 embeddedWriteConstraintsFlag = 0x10;

  // `first` means nothing to this framework and is always null.
  MoxType(String8 name, MoxType const* first, MoxType const* base, MoxTypeFlags flags);

  String8 const& name() const { return name_; }
  MoxType const* base() const { return base_; }

  // Whether a generic object of this type may be taken as `expected`: this type or a base.
  bool isA(MoxType const* expected) const;

  std::vector<Ptr<MoxType const>> const& derivedTypes() const { return derivedTypes_; }
  void derivedTypeQEnq(Ptr<MoxType const> const& derived) { derivedTypes_.push_back(derived); }

  // Type nodes: the tree of descriptors by qualified name.
  static void typeNodeIs(MoxType* type, String8 const& qualifiedName);
  static MoxType* typeNode(String8 const& qualifiedName);
  String8 const& qualifiedName() const { return qualifiedName_; }

  // What the registration records.
  std::size_t size() const { return size_; }
  void sizeIs(std::size_t size) { size_ = size; }
  bool isValue() const { return isValue_; }
  void isValueIs(bool value) { isValue_ = value; }
  bool isEntity() const { return isEntity_; }
  void isEntityIs(bool entity) { isEntity_ = entity; }
  bool hasGenericIfSupport() const { return hasGenericIfSupport_; }
  void hasGenericIfSupportIs(bool support) { hasGenericIfSupport_ = support; }
  MoxTypeFlags typeFlags() const { return typeFlags_; }
  void typeFlagsIs(MoxTypeFlags flags) { typeFlags_ = flags; }
  bool embeddedWriteConstraints() const { return embeddedWriteConstraints_; }
  void typeFlagsDoEmbeddedWriteConstraints() { embeddedWriteConstraints_ = true; }
  std::vector<MoxAttr::Parameter> const& constructorArgs() const { return constructorArgs_; }
  void constructorArgNameQEnq(String8 name);
  void constructorArgTypeQEnq(String8 typeName);
  std::vector<Ptr<MoxAttr>> const& attributeQueue() const { return attributeQueue_; }
  void attributeQEnq(Ptr<MoxAttr> const& attr);
  MoxAttr& attrScope() const { return *attrScope_; }
  Ptr<MoxAttr const> const& valAttr() const { return valAttr_; }
  void valAttrIs(Ptr<MoxAttr const> attr) { valAttr_ = std::move(attr); }

  // The name of attribute `id` as the type's own description knows it; empty if none.
  virtual String8 attributeName(AttributeId id) const;

  // Conversions into generic objects. Those that a type does not have raise
  // NoImplementationException.
  virtual Ptr<GenericIf> genericIf(void const* value, bool isConst) const;
  virtual Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const;
  virtual Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const;
  virtual Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const;

  // The interface of an object by its own run-time type; null for no object.
  static Ptr<GenericIf> genericIf(PtrInterface* object, bool isConst);

 private:
  [[noreturn]] void noConversion(char const* from) const;

  String8 name_;
  MoxType const* base_;
  String8 qualifiedName_;
  std::vector<Ptr<MoxType const>> derivedTypes_;
  std::size_t size_ = 0;
  bool isValue_ = false;
  bool isEntity_ = false;
  bool hasGenericIfSupport_ = false;
  MoxTypeFlags typeFlags_;
  bool embeddedWriteConstraints_ = false;
  std::vector<MoxAttr::Parameter> constructorArgs_;
  std::vector<Ptr<MoxAttr>> attributeQueue_;
  Ptr<MoxAttr> attrScope_;
  Ptr<MoxAttr const> valAttr_;
};

// The object that the path at the start of a text names: entity names from the root directory,
// such as "/agent/localStatus". A name that is missing, or that follows an entity that is no
// directory, names nothing. The caller decides what text left after the path means.
struct NamedObject {
  Ptr<PtrInterface> object;  // null when the path names nothing
  std::size_t end = 0;       // where the path stops
};
NamedObject objectNamed(String8 const& text);

// Refuses a text that names an object of another type.
[[noreturn]] void cannotConvert(String8 const& text, String8 const& typeName);

}  // namespace Mox
