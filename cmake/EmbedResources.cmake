# Turns files into byte arrays compiled into a target, so that nothing is read from disk at run time.
# Usage: wzt_embed_resources(<target> <NAME> <file> [<NAME> <file> ...])
# Each resource is reachable through wzt::GetResource("<NAME>").
function(wzt_embed_resources target)
  set(args ${ARGN})
  set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(entries "")
  set(sources "")
  while(args)
    list(POP_FRONT args name file)
    get_filename_component(file "${file}" ABSOLUTE)
    set(out ${generated_dir}/resource_${name}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${file} -DOUTPUT=${out}
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
      DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
      COMMENT "Embedding resource ${name}")
    list(APPEND sources ${out})
    string(APPEND declarations "extern const unsigned char kResource_${name}[];\nextern const std::size_t kResourceSize_${name};\n")
    string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(kResource_${name}), kResourceSize_${name}}},\n")
  endwhile()
  set(index ${generated_dir}/resource_index.cpp)
  file(WRITE ${index}.in
"// Generated: the table of embedded resources.
#include \"core/Resources.hpp\"
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>

namespace wzt::embedded {
${declarations}}

namespace wzt {
std::string_view GetResource(std::string_view name) {
  using namespace embedded;
  static const std::map<std::string, std::string_view, std::less<>> table = {
${entries}  };
  auto found = table.find(name);
  if (found == table.end())
    throw std::out_of_range(\"GetResource() >> unknown resource \" + std::string(name));
  return found->second;
}
}  // namespace wzt
")
  configure_file(${index}.in ${index} COPYONLY)
  target_sources(${target} PRIVATE ${sources} ${index})
endfunction()
