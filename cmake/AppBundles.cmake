# The application and the installer as the Mac lays them out: build/Zorbelin.app and
# build/OrveluneInstaller.app, which carries the application at
# Contents/Resources/Payload/Zorbelin.app with its seal. Only copies and one hashing pass:
# the programs are not built twice.
foreach(bundle IN ITEMS Zorbelin OrveluneInstaller)
    if(bundle STREQUAL "Zorbelin")
        set(BUNDLE_IDENTIFIER "${ZORBELIN_BUNDLE_IDENTIFIER}")
        set(BUNDLE_NAME "Zorbelin")
    else()
        set(BUNDLE_IDENTIFIER "${ORVELUNE_INSTALLER_IDENTIFIER}")
        set(BUNDLE_NAME "Instalator Zorbelin")
    endif()
    set(BUNDLE_EXECUTABLE "${bundle}")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/Info.plist.in"
        "${CMAKE_BINARY_DIR}/${bundle}.Info.plist" @ONLY)
endforeach()

set(resource_bundle "${CMAKE_BINARY_DIR}/Zorbelin/Orvelune_Orvelune.bundle")
set(stamp "${CMAKE_BINARY_DIR}/app-bundles.stamp")
add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DAPP=$<TARGET_FILE:Zorbelin>
            -DINSTALLER=$<TARGET_FILE:OrveluneInstaller> -DSEAL=$<TARGET_FILE:orvelune-seal>
            -DRESOURCES=${resource_bundle} -DICON=${CMAKE_SOURCE_DIR}/Zorbelin/Resources/icon.png
            -P "${CMAKE_CURRENT_LIST_DIR}/AssembleBundles.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS Zorbelin OrveluneInstaller orvelune-seal zorbelin_resources
            "${CMAKE_BINARY_DIR}/Zorbelin.Info.plist"
            "${CMAKE_BINARY_DIR}/OrveluneInstaller.Info.plist"
            "${CMAKE_CURRENT_LIST_DIR}/AssembleBundles.cmake"
    COMMENT "Assembling Zorbelin.app and OrveluneInstaller.app")
add_custom_target(app_bundles ALL DEPENDS "${stamp}")
