// The bundled font's files, fetched from the served tree once and kept for later sheets.
import { FONT_FILES, binaryString } from "./fontFiles.js";

export const FONT_FOLDER = "/assets/fonts/";

let loading = null;

async function fetchFont(file, fetchImpl) {
  let response;
  try {
    response = await fetchImpl(FONT_FOLDER + file);
  } catch (error) {
    throw new Error(`The sheet's font ${file} could not be loaded: ${error?.message || error}.`);
  }
  if (!response.ok) throw new Error(`The sheet's font ${file} could not be loaded (HTTP ${response.status}).`);
  return binaryString(await response.arrayBuffer());
}

/** The font files as binary strings, { normal, bold }; a failed load is tried again next time. */
export function loadSheetFonts(fetchImpl = globalThis.fetch) {
  if (!loading) {
    loading = Promise.all(Object.entries(FONT_FILES).map(async ([style, file]) => [style, await fetchFont(file, fetchImpl)]))
      .then(Object.fromEntries)
      .catch((error) => {
        loading = null;
        throw error;
      });
  }
  return loading;
}
