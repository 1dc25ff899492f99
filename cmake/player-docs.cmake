# What every release carries for its players, each made from one source: the
# player's guide (doc/guide.txt: Chinese, then English, with parts that hold
# for one platform only), the changelog (doc/changelog.in, in Debian's
# format) and the licence's copyright line. The Debian package and an
# installed tree (install.cmake), the Windows zip (windows-package.cmake) and
# the web site (web/CMakeLists.txt) take them from here.
include_guard(GLOBAL)

set(MZQ_DEB_MAINTAINER "The mzq developers <mzq@example.org>" CACHE STRING
    "The Debian package's Maintainer field and the changelog's signer")

set(mzq_docs_dir ${PROJECT_BINARY_DIR}/doc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/doc/guide.txt ${PROJECT_SOURCE_DIR}/doc/guide.html.in
             ${PROJECT_SOURCE_DIR}/LICENSE)

# "Copyright (c) 2026 the mzq developers", and who holds it.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE mzq_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" mzq_copyright_line "${mzq_license}")
set(mzq_copyright_holders "${CMAKE_MATCH_1}")

# The changelog names each version it describes; the newest must be this one,
# so that a new version cannot ship without its entry.
configure_file(${PROJECT_SOURCE_DIR}/doc/changelog.in ${mzq_docs_dir}/changelog @ONLY)
file(READ ${mzq_docs_dir}/changelog mzq_changelog)
string(REGEX MATCH "^mzq \\(([^)]*)\\)" mzq_changelog_head "${mzq_changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "doc/changelog.in begins with version '${CMAKE_MATCH_1}', but the "
                        "project is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()

# The day of the newest entry ("Tue, 15 Dec 2026 ..."), as 2026-12-15.
if(NOT mzq_changelog MATCHES "\n -- [^\n]*  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+)")
    message(FATAL_ERROR "doc/changelog.in: no date in the newest entry's signature line")
endif()
set(mzq_year ${CMAKE_MATCH_3})
math(EXPR mzq_day "100 + ${CMAKE_MATCH_1}")
set(mzq_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND mzq_months "${CMAKE_MATCH_2}" mzq_month)
math(EXPR mzq_month "101 + ${mzq_month}")
string(SUBSTRING ${mzq_month} 1 2 mzq_month)
string(SUBSTRING ${mzq_day} 1 2 mzq_day)
set(mzq_release_date ${mzq_year}-${mzq_month}-${mzq_day})

# Writes CONTENT to FILE unless it holds that already, so that what is made
# from the file is not made again at every configure.
function(mzq_write_if_changed file content)
    if(EXISTS ${file})
        file(READ ${file} old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE ${file} "${content}")
endfunction()

# The guide's text for one platform (unix, windows or web) in OUT_VAR. A line
# "[unix]" or "[unix windows]" starts a part for those platforms only, which
# runs to the next such line; "[end]" goes back to text for all of them.
function(mzq_guide platform out_var)
    file(READ ${PROJECT_SOURCE_DIR}/doc/guide.txt rest)
    string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" rest "${rest}")
    set(rest "\n${rest}")
    set(text "")
    set(keep TRUE)
    while(TRUE)
        string(FIND "${rest}" "\n[" at)
        if(at EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${at} part)
        if(keep)
            string(APPEND text "${part}")
        endif()
        math(EXPR at "${at} + 2")
        string(SUBSTRING "${rest}" ${at} -1 rest)
        string(FIND "${rest}" "]\n" close)
        string(SUBSTRING "${rest}" 0 ${close} tags)
        string(SUBSTRING "${rest}" ${close} -1 rest)
        string(SUBSTRING "${rest}" 1 -1 rest)
        if(tags STREQUAL "end" OR " ${tags} " MATCHES " ${platform} ")
            set(keep TRUE)
        else()
            set(keep FALSE)
        endif()
    endwhile()
    if(keep)
        string(APPEND text "${rest}")
    endif()
    string(SUBSTRING "${text}" 1 -1 text)
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Writes TEXT to FILE as Notepad reads it right on every Windows version:
# UTF-8 with a byte-order mark, CRLF line ends.
function(mzq_write_windows_text file text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 bom)
    mzq_write_if_changed(${file} "${bom}${text}")
endfunction()

# The first line of the text in VAR, without its line end, in LINE_VAR.
macro(mzq_first_line var line_var)
    string(FIND "${${var}}\n" "\n" mzq_at)
    string(SUBSTRING "${${var}}" 0 ${mzq_at} ${line_var})
endmacro()

# Removes the first line from the text in VAR.
macro(mzq_drop_line var)
    string(FIND "${${var}}" "\n" mzq_at)
    if(mzq_at EQUAL -1)
        set(${var} "")
    else()
        math(EXPR mzq_at "${mzq_at} + 1")
        string(SUBSTRING "${${var}}" ${mzq_at} -1 ${var})
    endif()
endmacro()

# The guide as a web page, with the changelog after it as it is. A title
# underlined with "=" starts a language's half, "-" a section; a line with a
# key, two spaces or more and what the key does is a row of a table; other
# lines run on into paragraphs, joined without a space where both sides are
# Chinese.
function(mzq_write_web_guide file)
    mzq_guide(web text)
    set(changelog "${mzq_changelog}")
    foreach(var text changelog)
        string(REPLACE "&" "&amp;" ${var} "${${var}}")
        string(REPLACE "<" "&lt;" ${var} "${${var}}")
        string(REPLACE ">" "&gt;" ${var} "${${var}}")
    endforeach()
    set(html "")
    set(open "")  # the element the last line went into and left open: p or table
    set(last "")
    set(lang zh-CN)
    set(section zh)  # the section's id, for a link to the English half: help.html#en
    while(NOT text STREQUAL "")
        mzq_first_line(text line)
        mzq_drop_line(text)
        mzq_first_line(text next)
        if(line STREQUAL "")
            set(kind blank)
        elseif(next MATCHES "^(=+|-+)$")
            set(kind heading)
            mzq_drop_line(text)
        elseif(line MATCHES "^(.*[^ ])  +([^ ].*)$")
            set(kind table)
            set(key "${CMAKE_MATCH_1}")
            set(meaning "${CMAKE_MATCH_2}")
        else()
            set(kind p)
        endif()
        if(open AND NOT open STREQUAL kind)
            string(APPEND html "</${open}>\n")
            set(open "")
        endif()
        if(kind STREQUAL "heading" AND next MATCHES "=")
            if(html)
                string(APPEND html "</section>\n")
                set(lang en)
                set(section en)
            endif()
            string(APPEND html "<section lang=\"${lang}\" id=\"${section}\">\n<h1>${line}</h1>\n")
        elseif(kind STREQUAL "heading")
            string(APPEND html "<h2>${line}</h2>\n")
        elseif(kind STREQUAL "table")
            if(NOT open)
                string(APPEND html "<table>\n")
            endif()
            string(APPEND html "<tr><th>${key}</th><td>${meaning}</td></tr>\n")
        elseif(kind STREQUAL "p" AND NOT open)
            string(APPEND html "<p>${line}")
        elseif(kind STREQUAL "p" AND NOT last MATCHES "[ -~]$" AND NOT line MATCHES "^[ -~]")
            string(APPEND html "${line}")
        elseif(kind STREQUAL "p")
            string(APPEND html " ${line}")
        endif()
        if(kind MATCHES "^(p|table)$")
            set(open ${kind})
        endif()
        set(last "${line}")
    endwhile()
    if(open)
        string(APPEND html "</${open}>\n")
    endif()
    file(READ ${PROJECT_SOURCE_DIR}/doc/guide.html.in page)
    string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" page "${page}")
    string(REPLACE "@guide@" "${html}</section>" page "${page}")
    string(REPLACE "@changelog@" "${changelog}" page "${page}")
    mzq_write_if_changed(${file} "${page}")
endfunction()
