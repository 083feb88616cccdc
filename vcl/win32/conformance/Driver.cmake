target_compile_definitions(${conformance_suite} PRIVATE UNICODE _UNICODE)
