# Word-graph resources of the six cultures, regenerated only when a source list or the
# compiler changes. Sources and licences: resources/Dictionnary/SOURCES.
set(dict_dir /usr/share/dict)
set(hunspell_dir /usr/share/hunspell)
set(graph_root ${QUILLRUN_GENERATED_RESOURCES}/Dictionnary)
set(word_graphs)

# quillrun_word_graph(<culture> <lang|usual_lang> [WITHIN <graph>] SOURCES <files>... ARGS <args>...)
function(quillrun_word_graph culture name)
  cmake_parse_arguments(ARG "" "WITHIN" "SOURCES;ARGS" ${ARGN})
  set(output ${graph_root}/${culture}/${name})
  set(within_args)
  set(within_deps)
  if(ARG_WITHIN)
    set(within_args --within ${ARG_WITHIN})
    set(within_deps ${ARG_WITHIN})
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${graph_root}/${culture}
    COMMAND quillrun-dictc --output ${output} ${within_args} ${ARG_ARGS}
    DEPENDS quillrun-dictc ${ARG_SOURCES} ${within_deps}
    COMMENT "Compiling word graph ${culture}/${name}"
    VERBATIM)
  set(word_graphs ${word_graphs} ${output} PARENT_SCOPE)
endfunction()

# Main lists: the Debian word lists (the large ones for English).
quillrun_word_graph(de-DE lang SOURCES ${dict_dir}/ngerman
  ARGS --keep-capitalised --list ${dict_dir}/ngerman)
quillrun_word_graph(en-GB lang SOURCES ${dict_dir}/british-english-large
  ARGS --list ${dict_dir}/british-english-large)
quillrun_word_graph(en-US lang SOURCES ${dict_dir}/american-english-large
  ARGS --list ${dict_dir}/american-english-large)
quillrun_word_graph(fr-FR lang SOURCES ${dict_dir}/french ARGS --list ${dict_dir}/french)
quillrun_word_graph(it-IT lang SOURCES ${dict_dir}/italian ARGS --list ${dict_dir}/italian)
quillrun_word_graph(pt-BR lang SOURCES ${dict_dir}/brazilian ARGS --list ${dict_dir}/brazilian)

# Usual lists, kept within the main list so a suggested letter always leads to a playable word:
# the small English lists, elsewhere the headwords of the hunspell dictionary.
quillrun_word_graph(de-DE usual_lang WITHIN ${graph_root}/de-DE/lang SOURCES ${hunspell_dir}/de_DE.dic
  ARGS --keep-capitalised --stems ${hunspell_dir}/de_DE.dic)
quillrun_word_graph(en-GB usual_lang WITHIN ${graph_root}/en-GB/lang SOURCES ${dict_dir}/british-english-small
  ARGS --list ${dict_dir}/british-english-small)
quillrun_word_graph(en-US usual_lang WITHIN ${graph_root}/en-US/lang SOURCES ${dict_dir}/american-english-small
  ARGS --list ${dict_dir}/american-english-small)
quillrun_word_graph(fr-FR usual_lang WITHIN ${graph_root}/fr-FR/lang SOURCES ${hunspell_dir}/fr.dic
  ARGS --stems ${hunspell_dir}/fr.dic)
quillrun_word_graph(it-IT usual_lang WITHIN ${graph_root}/it-IT/lang SOURCES ${hunspell_dir}/it_IT.dic
  ARGS --stems ${hunspell_dir}/it_IT.dic)
quillrun_word_graph(pt-BR usual_lang WITHIN ${graph_root}/pt-BR/lang SOURCES ${hunspell_dir}/pt_BR.dic
  ARGS --stems ${hunspell_dir}/pt_BR.dic)

add_custom_target(quillrun_word_graphs ALL DEPENDS ${word_graphs})
