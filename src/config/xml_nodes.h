// The name-value nodes and sorted owning lists that the XML scanner delivers and keeps:
// attributes, and the declarations of a document type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An owning list of objects with a `Name`, kept in ascending byte order of the names. An
// object whose name equals names already present goes in front of them, so among equal
// names the latest added comes first. Not thread-safe.
template <class T>
class TSortedList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // The object at `index`; null when the index is out of range.
  T* At(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
  }
  // Inserts `item` in order (linear time).
  void Add(std::unique_ptr<T> item) {
    const auto at = LowerBound(items_.begin(), items_.end(), item->Name);
    items_.insert(at, std::move(item));
  }
  // Replaces the content by `items`, given in the order they were met; the result is the same
  // as adding them one by one, in n log n time.
  void Assign(std::vector<std::unique_ptr<T>> items) {
    std::reverse(items.begin(), items.end());
    std::stable_sort(items.begin(), items.end(), NameBefore);
    items_ = std::move(items);
  }
  // Index of the first object named `name` (a halving search), or -1.
  int IndexOf(const std::string& name) const {
    const auto at = LowerBound(items_.begin(), items_.end(), name);
    return at != items_.end() && (*at)->Name == name ? static_cast<int>(at - items_.begin()) : -1;
  }
  T* Find(const std::string& name) const { return At(IndexOf(name)); }
  // Inserts `items`, whose names are all absent from the list, in order.
  void Merge(std::vector<std::unique_ptr<T>> items) {
    for (auto& item : items) items_.push_back(std::move(item));
    std::stable_sort(items_.begin(), items_.end(), NameBefore);
  }
  void Clear() { items_.clear(); }

 private:
  static bool NameBefore(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
    return a->Name < b->Name;
  }
  template <class Iterator>
  static Iterator LowerBound(Iterator first, Iterator last, const std::string& name) {
    return std::lower_bound(first, last, name, [](const std::unique_ptr<T>& item,
                                                  const std::string& key) { return item->Name < key; });
  }

  std::vector<std::unique_ptr<T>> items_;
};

class TNvpNode {
 public:
  TNvpNode(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
  virtual ~TNvpNode() = default;
  std::string Name;
  std::string Value;
};

class TNvpList : public TSortedList<TNvpNode> {
 public:
  virtual ~TNvpList() = default;
  // The name and value at `index`; the empty string when the index is out of range.
  std::string NameAt(int index) const { return At(index) ? At(index)->Name : std::string(); }
  std::string ValueAt(int index) const { return At(index) ? At(index)->Value : std::string(); }
  // The value of the first node named exactly `name` (case-sensitive); "" when absent.
  std::string ValueOf(const std::string& name) const {
    const TNvpNode* node = Find(name);
    return node ? node->Value : std::string();
  }
};

// Where an attribute's value comes from.
enum TAttrValueKind : uint8_t {
  avLiteral,  // written in the tag
  avDefault,  // the default of its declaration
  avImplied,  // declared #IMPLIED or #REQUIRED: no default
  avFixed,    // declared #FIXED
};

// The declared type of an attribute; undeclared attributes are character data.
enum TAttrType : uint8_t {
  atCData, atId, atIdRef, atIdRefs, atEntity, atEntities, atNmToken, atNmTokens, atNotation,
  atEnumeration,
};

class TAttr : public TNvpNode {
 public:
  using TNvpNode::TNvpNode;
  TAttrValueKind ValueKind = avLiteral;
  TAttrType AttrType = atCData;
};

// The attributes of a part; every item is a TAttr.
class TAttrList : public TNvpList {
 public:
  TAttr* AttrAt(int index) const { return static_cast<TAttr*>(At(index)); }
};

// What an element declaration allows as content.
enum TElemContent : uint8_t { ecUndeclared, ecEmpty, ecAny, ecMixed, ecChildren };

// One element declaration; its items are the declared attributes (TAttr, with the default
// or fixed value as Value).
class TElemDef : public TNvpList {
 public:
  explicit TElemDef(std::string name) : Name(std::move(name)) {}
  std::string Name;
  TElemContent Content = ecUndeclared;
  std::string ContentModel;
  TAttr* AttrAt(int index) const { return static_cast<TAttr*>(At(index)); }
};

class TElemList : public TSortedList<TElemDef> {};

// An entity declaration: Value holds the literal value of an internal entity.
class TEntityDef : public TNvpNode {
 public:
  using TNvpNode::TNvpNode;
  std::string SystemId;
  std::string PublicId;
  std::string NotationName;
  // Declared with a system or public identifier: the value is the content of a file.
  bool IsExternal() const { return !SystemId.empty() || !PublicId.empty(); }
};

class TNotationDef : public TNvpNode {
 public:
  using TNvpNode::TNvpNode;
  std::string SystemId;
  std::string PublicId;
};
