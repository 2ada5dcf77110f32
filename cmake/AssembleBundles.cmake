# Lays out build/Zorbelin.app and build/OrveluneInstaller.app from the built programs, the
# installer carrying a sealed copy of the application as its payload.
#   cmake -DBUILD=<build folder> -DAPP=<program> -DINSTALLER=<program> -DSEAL=<program>
#         -DRESOURCES=<resource bundle> -DICON=<png> -P AssembleBundles.cmake
set(app "${BUILD}/Zorbelin.app")
set(installer "${BUILD}/OrveluneInstaller.app")
file(REMOVE_RECURSE "${app}" "${installer}")

file(MAKE_DIRECTORY "${app}/Contents/MacOS" "${app}/Contents/Resources")
file(COPY "${APP}" DESTINATION "${app}/Contents/MacOS")
file(COPY "${RESOURCES}" DESTINATION "${app}/Contents/Resources")
file(COPY "${ICON}" DESTINATION "${app}/Contents/Resources")
file(COPY "${BUILD}/Zorbelin.Info.plist" DESTINATION "${app}/Contents")
file(RENAME "${app}/Contents/Zorbelin.Info.plist" "${app}/Contents/Info.plist")

set(payload "${installer}/Contents/Resources/Payload")
file(MAKE_DIRECTORY "${installer}/Contents/MacOS" "${payload}")
file(COPY "${INSTALLER}" DESTINATION "${installer}/Contents/MacOS")
file(COPY "${ICON}" DESTINATION "${installer}/Contents/Resources")
file(COPY "${BUILD}/OrveluneInstaller.Info.plist" DESTINATION "${installer}/Contents")
file(RENAME "${installer}/Contents/OrveluneInstaller.Info.plist" "${installer}/Contents/Info.plist")
file(COPY "${app}" DESTINATION "${payload}")
execute_process(COMMAND "${SEAL}" "${payload}/Zorbelin.app" RESULT_VARIABLE sealed)
if(NOT sealed EQUAL 0)
    message(FATAL_ERROR "The payload could not be sealed")
endif()
