// The bundled font of the printed sheet: DejaVu Sans Condensed, regular and bold, from the
// Debian package fonts-dejavu-core. The build copies them into /assets/fonts/ beside the licence.
// Kept apart from the PDF writer (and jsPDF), which the page loads only when a sheet is printed.
export const FONT_FILES = Object.freeze({ normal: "DejaVuSansCondensed.ttf", bold: "DejaVuSansCondensed-Bold.ttf" });
export const FONT_PACKAGE = "fonts-dejavu-core";
export const FONT_PACKAGE_FOLDER = "/usr/share/fonts/truetype/dejavu";
export const SHEET_FONT = "VaelmoorSheet";

/** The bytes as a string of one character per byte, as jsPDF's file store wants them. */
export function binaryString(bytes) {
  const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  let out = "";
  for (let i = 0; i < view.length; i += 0x8000) out += String.fromCharCode.apply(null, view.subarray(i, i + 0x8000));
  return out;
}

/** Standard Base64 with padding. */
export function base64Of(bytes) {
  return globalThis.btoa(binaryString(bytes));
}
