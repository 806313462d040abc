# Build step: refresh node_modules when the lock file is newer, then stage the served tree.
# Run with -DSOURCE_DIR= -DSTAGE_DIR= -DNODE= -DNPM=.
set(lock ${SOURCE_DIR}/package-lock.json)
set(installed ${SOURCE_DIR}/node_modules/.package-lock.json)
if(NOT EXISTS ${installed} OR ${lock} IS_NEWER_THAN ${installed})
  message(STATUS "npm ci (package-lock.json changed)")
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${NODE} tools/build-web.mjs ${STAGE_DIR}
                WORKING_DIRECTORY ${SOURCE_DIR}
                COMMAND_ERROR_IS_FATAL ANY)
