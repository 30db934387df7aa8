# Fails when a folder includes a header it must not: the model no widget
# header, the readers beside the window no header of the window (src/app).
set(rules
  "model|#include [<\"](Qt)?(Widgets/|Gui/)?Q(Widget|Application|Gui|Pixmap|Image|Painter|Window)"
  "model|#include \"(app|widgets|controls|xaudio|xavideo)/"
  "mpris|#include \"app/"
  "keyboard|#include \"app/"
  "file_drops|#include \"app/"
  "command_line|#include \"app/"
  "single_instance|#include \"app/")
set(found "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 pattern_parts)
  string(JOIN "|" pattern ${pattern_parts})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "${pattern}")
    foreach(line ${lines})
      string(APPEND found "${file}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Headers included across a layer's edge:\n${found}")
endif()
