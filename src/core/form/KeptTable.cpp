/*
 * Keeps a copy of a grid's table element as it was read. Loading replaces the copy and counts a
 * change, and saving writes it back over the holder's children.
 */
#include "core/form/KeptTable.hpp"

#include "core/xml/XmlHelpers.hpp"

#include <string_view>

namespace wzt {

void KeptTable::SaveToXHtml(pugi::xml_node holder) const {
  pugi::xml_node table = table_.first_child();
  // With nothing loaded, the holder keeps its children untouched.
  if (!table) return;
  RemoveChildren(holder);
  CopyNode(holder, table, true);
}

void KeptTable::LoadFromXHtml(pugi::xml_node holder) {
  pugi::xml_node first = holder.first_child();
  if (first.type() != pugi::node_element || std::string_view(first.name()) != "table") return;
  table_.reset();
  CopyNode(table_, first, true);
  ++changes_;
}

void KeptTable::Clear() {
  table_.reset();
  ++changes_;
}

}  // namespace wzt
