// The bundled font of the printed sheet: DejaVu Sans Condensed, regular and bold, from the
// Debian package fonts-dejavu-core. The build copies them into /assets/fonts/ beside the licence.
export const FONT_FILES = Object.freeze({ normal: "DejaVuSansCondensed.ttf", bold: "DejaVuSansCondensed-Bold.ttf" });
export const FONT_PACKAGE = "fonts-dejavu-core";
export const FONT_PACKAGE_FOLDER = "/usr/share/fonts/truetype/dejavu";
