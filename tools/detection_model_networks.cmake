# ---- detection model: package constructor wiring ----
# The detection model can open an enciphered package itself; it uses the
# package reader and the build's passphrase.
target_link_libraries(detection PUBLIC model_cipher)
target_compile_definitions(detection PRIVATE BREVANT_PASSPHRASE="${BREVANT_PASSPHRASE}")
# ---- end detection model: package constructor wiring ----
