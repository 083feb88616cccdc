#!/usr/bin/env bash
# Typesets the formula picture with LaTeX and encodes it as the JPEG stream the
# window description carries: 433 x 130, JFIF 1.01 at 96 dpi, baseline with the
# standard Huffman tables, Y 2x2 and Cb, Cr 1x1, quality 75, exactly 8000 bytes.
#
#   resources/make-formula.sh      (writes resources/formula.jpg)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
"$here/../tools/setup" texlive-latex-base dvipng python3-pil

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/formula.tex" "$work/"
(cd "$work" && latex -interaction=nonstopmode -halt-on-error formula.tex >/dev/null)

# Render once to measure, then at the resolution that fills the picture.
dvipng -q -D 100 -T tight -bg White -fg Black -o "$work/probe.png" "$work/formula.dvi" >/dev/null
dpi=$(/usr/bin/python3 - "$work/probe.png" <<'PY'
import sys
from PIL import Image
width, height = Image.open(sys.argv[1]).size
print(int(100 * min((433 - 8) / width, (130 - 6) / height)))
PY
)
dvipng -q -D "$dpi" -T tight -bg White -fg Black -o "$work/formula.png" "$work/formula.dvi" >/dev/null

/usr/bin/python3 - "$work/formula.png" "$here/formula.jpg" <<'PY'
import io
import sys
from PIL import Image

SIZE = (433, 130)
TARGET = 8000

formula = Image.open(sys.argv[1]).convert("RGB")
picture = Image.new("RGB", SIZE, "white")
picture.paste(formula, ((SIZE[0] - formula.width) // 2, (SIZE[1] - formula.height) // 2))

buffer = io.BytesIO()
# quality 75 with the library's standard tables; optimize=False keeps the
# standard Huffman tables; subsampling 2 is 4:2:0.
picture.save(buffer, "JPEG", quality=75, subsampling=2, optimize=False, progressive=False, dpi=(96, 96))
stream = buffer.getvalue()
if len(stream) > TARGET:
    sys.exit(f"the stream has {len(stream)} bytes, more than {TARGET}: make the rendering cleaner")
padding = TARGET - len(stream)
if 0 < padding < 4:
    sys.exit(f"{padding} bytes are too few for a comment segment: change the rendering slightly")
if padding:
    # A comment segment right after the JFIF header pads the stream.
    assert stream[2:4] == b"\xff\xe0"
    app0_end = 4 + int.from_bytes(stream[4:6], "big")
    length = padding - 2
    comment = b"\xff\xfe" + length.to_bytes(2, "big") + b" " * (length - 2)
    stream = stream[:app0_end] + comment + stream[app0_end:]
assert len(stream) == TARGET
open(sys.argv[2], "wb").write(stream)
print(f"{sys.argv[2]}: {SIZE[0]} x {SIZE[1]}, {TARGET} bytes ({padding} of padding), formula {formula.size}")
PY
