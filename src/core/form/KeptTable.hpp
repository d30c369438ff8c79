#pragma once
#include <cstdint>
#include <pugixml.hpp>

namespace wzt {

// An extended grid's table kept as it was read, for grids that have no cell model yet: written
// back unchanged; a grid that never read a table writes none and leaves its element as it is.
class KeptTable {
 public:
  void SaveToXHtml(pugi::xml_node holder) const;
  void LoadFromXHtml(pugi::xml_node holder);
  void Clear();
  std::uint64_t ChangeCount() const { return changes_; }

 private:
  pugi::xml_document table_;
  std::uint64_t changes_ = 0;
};

}  // namespace wzt
