# JUCE and the SDKs it brings are not our code: the warning flags and -Werror are for
# our own sources. JUCE's headers come in as system headers, so that what they hold
# is not reported in our files, and JUCE's module sources compile without warnings.

# Marks the include folders of the JUCE targets defined so far in this directory
# (the modules and the SDK header targets) as system folders for every consumer.
function (tessaphone_include_juce_as_system)
    get_directory_property (targets BUILDSYSTEM_TARGETS)

    foreach (target IN LISTS targets)
        if (target MATCHES "^juce_")
            get_target_property (dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)

            if (dirs)
                set_property (TARGET ${target} APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${dirs})
            endif()
        endif()
    endforeach()
endfunction()

# Compiles JUCE's module sources, the plug-in wrappers among them, without warnings in
# the targets of the given directories (Debian's VST 2 headers, which the wrappers
# include, print #warning lines of their own).
function (tessaphone_quiet_juce_sources)
    get_target_property (modules_dir juce_core INTERFACE_INCLUDE_DIRECTORIES)
    file (GLOB sources "${modules_dir}/juce_*/juce_*.cpp")
    set_source_files_properties (${sources} DIRECTORY ${ARGN} PROPERTIES COMPILE_OPTIONS -w)
endfunction()
