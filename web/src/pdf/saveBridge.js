// Saving the finished PDF. In the program's own window the host lends the page
// `vaelmoorSavePdf(requestId, suggestedName, base64)`, shows its Save As dialog and reports back
// through `__vaelmoorSaveDone(requestId, result)`; in a plain browser the PDF is downloaded.
import { base64Of } from "./fontFiles.js";

export const SAVE_TEXTS = Object.freeze({
  saving: "Choose where to save the sheet in the Save As dialog…",
  saved: (outcome) => `Saved ${outcome.name || "the sheet"}${outcome.path ? ` to ${outcome.path}` : ""}.`,
  cancelled: "Saving was cancelled; no file was written.",
  failed: (message) => `The PDF could not be saved: ${message}`,
  downloaded: (name) => `Downloaded ${name}. Your browser keeps it with its other downloads.`,
  noResult: "the window sent no result",
});

/** True inside the program's window, where the host saves through its own dialog. */
export function hasSaveBridge(win = globalThis.window) {
  return typeof win?.vaelmoorSavePdf === "function";
}

const pending = new Map();
let requests = 0;

const messageOf = (error) => (typeof error === "string" ? error : error?.message ? String(error.message) : String(error));

/** What a result object of the host means for the player: saved, cancelled or an error. */
export function outcomeOf(result) {
  if (result === null || typeof result !== "object") return { kind: "error", message: SAVE_TEXTS.noResult };
  if (result.ok === true) return { kind: "saved", path: String(result.path ?? ""), name: String(result.name ?? "") };
  if (result.cancelled === true) return { kind: "cancelled" };
  return { kind: "error", message: result.error ? String(result.error) : SAVE_TEXTS.noResult };
}

// One callback for every request; it hands results that are not ours to whatever was there before.
function installCallback(win) {
  if (win.__vaelmoorSaveDone?.handlesSheetRequests) return;
  const before = typeof win.__vaelmoorSaveDone === "function" ? win.__vaelmoorSaveDone : null;
  const done = (requestId, result) => {
    const id = String(requestId);
    const settle = pending.get(id);
    if (!settle) {
      before?.(requestId, result);
      return;
    }
    pending.delete(id);
    settle(outcomeOf(result));
  };
  done.handlesSheetRequests = true;
  win.__vaelmoorSaveDone = done;
}

/**
 * Hands the PDF to the window's Save As dialog.
 * @returns {Promise<{kind: "saved"|"cancelled"|"error", path?: string, name?: string, message?: string}>}
 *   settled once the dialog has closed, or at once when the host refuses the request
 */
export function saveThroughWindow(bytes, fileName, win = globalThis.window, now = Date.now()) {
  installCallback(win);
  requests += 1;
  const id = `pdf_${now}_${requests}`;
  return new Promise((resolve) => {
    // The callback may come before the call's own promise settles: it is registered first.
    pending.set(id, resolve);
    const refuse = (error) => {
      if (pending.delete(id)) resolve({ kind: "error", message: messageOf(error) });
    };
    try {
      Promise.resolve(win.vaelmoorSavePdf(id, fileName, base64Of(bytes))).catch(refuse);
    } catch (error) {
      refuse(error);
    }
  });
}

/** Offers the PDF as a download under `fileName`. */
export function downloadPdf(bytes, fileName, doc = globalThis.document) {
  const win = doc.defaultView ?? globalThis.window;
  const url = win.URL.createObjectURL(new win.Blob([bytes], { type: "application/pdf" }));
  const link = doc.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  doc.body.appendChild(link);
  link.click();
  link.remove();
  // The browser has taken the file once the click is handled; the address is freed later.
  win.setTimeout(() => win.URL.revokeObjectURL(url), 60_000);
  return { kind: "downloaded", name: fileName };
}
