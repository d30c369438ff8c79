#pragma once
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace wzt {

// Task elements carry their 1-based task number as the second "_"-separated part of their id,
// but only ids that begin with an upper-case "B" and have more than one part:
// "B1_NazwaZadania" for task 3 is "B1_3_NazwaZadania", "BZ5_Grid" is "BZ5_3_Grid".
bool IsTaskNumberedId(std::string_view id);

// Inserts the task number as the new second part; other ids come back unchanged.
std::string InsertTaskNumber(std::string_view id, int taskNumber);

// Replaces the second part (the present task number) by another; other ids come back unchanged.
std::string ReplaceTaskNumber(std::string_view id, int taskNumber);

// Gives a copied task chapter or task attachment its number: the chapter pattern's own id
// "ChapterB_Template" becomes "B_Chapter" first; then every id in the subtree, the root's
// included, gets the number inserted.
void NumberTaskSubtree(pugi::xml_node root, int taskNumber);

// Moves a numbered task subtree to another number (after a task before it was removed).
void RenumberTaskSubtree(pugi::xml_node root, int taskNumber);

}  // namespace wzt
