# Word-graph resources of the six cultures, regenerated only when a source list or the
# compiler changes. Sources and licences: resources/Dictionnary/SOURCES.
set(dict_dir /usr/share/dict)
set(hunspell_dir /usr/share/hunspell)
set(graph_root ${QUILLRUN_GENERATED_RESOURCES}/Dictionnary)
set(word_graphs)

# The drop rules' tables (build-time data, never shipped): the maintained offensive-word list
# and, per culture, our reviewed lists. What each rule removed goes to removed/<culture>.tsv.
set(rules_dir ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(removed_dir ${CMAKE_CURRENT_BINARY_DIR}/removed)
file(GLOB rule_tables CONFIGURE_DEPENDS ${rules_dir}/*/*)

# The rule arguments of a main list: vowels, the maintained list in LANGUAGE, our tables and
# the reviewed additions, the common words COMMON that a source's mark never drops.
function(quillrun_drop_rules out culture language common)
  set(${out} --report ${removed_dir}/${culture}.tsv --vowels AEIOUY
      --offensive ${rules_dir}/naughty-words/${language}.json --offensive ${rules_dir}/${culture}/offensive.txt
      --abbreviations ${rules_dir}/${culture}/abbreviations.txt --symbols ${rules_dir}/${culture}/symbols.txt
      --keep ${rules_dir}/${culture}/keep.txt
      --common ${common} --add ${rules_dir}/${culture}/everyday.tsv PARENT_SCOPE)
endfunction()

# quillrun_word_graph(<culture> <lang|usual_lang> [WITHIN <graph>] SOURCES <files>... ARGS <args>...)
function(quillrun_word_graph culture name)
  cmake_parse_arguments(ARG "" "WITHIN" "SOURCES;ARGS" ${ARGN})
  set(output ${graph_root}/${culture}/${name})
  set(within_args)
  set(within_deps)
  set(report)
  if(ARG_WITHIN)
    set(within_args --within ${ARG_WITHIN})
    set(within_deps ${ARG_WITHIN})
  else()
    set(report ${removed_dir}/${culture}.tsv)
  endif()
  add_custom_command(
    OUTPUT ${output} ${report}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${graph_root}/${culture} ${removed_dir}
    COMMAND quillrun-dictc --output ${output} ${within_args} ${ARG_ARGS}
    DEPENDS quillrun-dictc ${ARG_SOURCES} ${within_deps} ${rule_tables}
    COMMENT "Compiling word graph ${culture}/${name}"
    VERBATIM)
  set(word_graphs ${word_graphs} ${output} PARENT_SCOPE)
endfunction()

find_program(HUNSPELL_PROGRAM hunspell REQUIRED)

# Hunspell forms longer than any row are left out: the expansion of attached pronouns alone
# would otherwise add millions of unplayable forms.
set(longest_form 10)
# Portuguese clitic pronouns: a form hunspell knows only before "-nos", "-lo", ... is no word.
set(pt_pronouns me,te,se,nos,vos,lhe,lhes,o,a,os,as,lo,la,los,las,no,na,nas,mo,ma,mos,mas,to,ta,tos,tas,lho,lha,lhos,lhas)

# de-DE: the Debian list less what German hunspell rejects (abbreviations such as bzw, inkl, Mio).
set(de_rejected ${CMAKE_CURRENT_BINARY_DIR}/de-DE.hunspell-rejected.txt)
add_custom_command(
  OUTPUT ${de_rejected}
  COMMAND sh -c "${HUNSPELL_PROGRAM} -i UTF-8 -d ${hunspell_dir}/de_DE -l < ${dict_dir}/ngerman > ${de_rejected}.tmp"
  COMMAND ${CMAKE_COMMAND} -E rename ${de_rejected}.tmp ${de_rejected}
  DEPENDS ${dict_dir}/ngerman ${hunspell_dir}/de_DE.aff ${hunspell_dir}/de_DE.dic
  COMMENT "Checking the German list with hunspell"
  VERBATIM)
# German writes only nouns capitalised: a lower-case entry of its list is never an initialism.
quillrun_drop_rules(de_rules de-DE de ${dict_dir}/ngerman)
quillrun_word_graph(de-DE lang SOURCES ${dict_dir}/ngerman ${de_rejected}
  ARGS ${de_rules} --keep-capitalised --except ${de_rejected} --list ${dict_dir}/ngerman)
# en-GB, fr-FR, it-IT, pt-BR: the Debian list united with every hunspell form of the language.
quillrun_drop_rules(en_gb_rules en-GB en ${dict_dir}/british-english-small)
quillrun_word_graph(en-GB lang
  SOURCES ${dict_dir}/british-english-large ${hunspell_dir}/en_GB.aff ${hunspell_dir}/en_GB.dic
  ARGS ${en_gb_rules} --longest-form ${longest_form} --list ${dict_dir}/british-english-large --hunspell ${hunspell_dir}/en_GB)
# en-US: the large American list already holds every American hunspell form.
quillrun_drop_rules(en_us_rules en-US en ${dict_dir}/american-english-small)
# The American hunspell dictionary only tells the forms of offensive stems (FUCKER of fuck).
quillrun_word_graph(en-US lang
  SOURCES ${dict_dir}/american-english-large ${hunspell_dir}/en_US.aff ${hunspell_dir}/en_US.dic
  ARGS ${en_us_rules} --offensive-forms ${hunspell_dir}/en_US --list ${dict_dir}/american-english-large)
quillrun_drop_rules(fr_rules fr-FR fr ${hunspell_dir}/fr.dic)
quillrun_word_graph(fr-FR lang SOURCES ${dict_dir}/french ${hunspell_dir}/fr.aff ${hunspell_dir}/fr.dic
  ARGS ${fr_rules} --longest-form ${longest_form} --list ${dict_dir}/french --hunspell ${hunspell_dir}/fr)
quillrun_drop_rules(it_rules it-IT it ${hunspell_dir}/it_IT.dic)
quillrun_word_graph(it-IT lang SOURCES ${dict_dir}/italian ${hunspell_dir}/it_IT.aff ${hunspell_dir}/it_IT.dic
  ARGS ${it_rules} --longest-form ${longest_form} --list ${dict_dir}/italian --hunspell ${hunspell_dir}/it_IT)
quillrun_drop_rules(pt_rules pt-BR pt ${hunspell_dir}/pt_BR.dic)
quillrun_word_graph(pt-BR lang SOURCES ${dict_dir}/brazilian ${hunspell_dir}/pt_BR.aff ${hunspell_dir}/pt_BR.dic
  ARGS ${pt_rules} --longest-form ${longest_form} --drop-before-hyphen ${pt_pronouns}
       --list ${dict_dir}/brazilian --hunspell ${hunspell_dir}/pt_BR)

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

# Coverage of every culture against its hunspell dictionary (a minute or so; not part of ALL).
set(report_args)
foreach(spec
    "de-DE;de_DE;${dict_dir}/ngerman;--keep-capitalised"
    "en-GB;en_GB;${dict_dir}/british-english-large"
    "en-US;en_US;${dict_dir}/american-english-large"
    "fr-FR;fr;${dict_dir}/french"
    "it-IT;it_IT;${dict_dir}/italian"
    "pt-BR;pt_BR;${dict_dir}/brazilian")
  list(GET spec 0 culture)
  list(GET spec 1 hunspell)
  list(GET spec 2 list)
  list(APPEND report_args --culture ${culture} --graph ${graph_root}/${culture}/lang
       --hunspell ${hunspell_dir}/${hunspell} --list ${list} --removed ${removed_dir}/${culture}.tsv)
  list(LENGTH spec parts)
  if(parts GREATER 3)
    list(APPEND report_args --keep-capitalised)
  endif()
endforeach()
add_custom_target(quillrun_dictionary_report
  COMMAND quillrun-dict-report ${report_args}
  DEPENDS quillrun_word_graphs
  USES_TERMINAL
  VERBATIM)
