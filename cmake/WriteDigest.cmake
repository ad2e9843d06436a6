# Writes the SHA-256 of the overlay module as a C++ header.
file(SHA256 ${MODULE} digest)
file(WRITE ${OUT}.tmp "#pragma once\n// Generated at build time: the SHA-256 of the KESTRYN.OVR built with this executable.\ninline constexpr const char KestrynOverlaySha256[] = \"${digest}\";\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
