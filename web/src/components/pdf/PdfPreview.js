// "Save PDF": the printed sheet of the active character as it will come out of the printer, page
// by page, and the one button that saves it: through the program's window and its Save As
// dialog when there is one, else as a download.
import { createElement as h, useEffect, useState } from "react";
import { Download, FileText, X } from "lucide-react";
import { BUTTON, BUTTON_PRIMARY } from "../creator/ModalFrame.js";
import { useDialog } from "../shared/useDialog.js";
import { loadSheetFonts } from "../../pdf/fonts.js";
import { pageSvg } from "../../pdf/pageSvg.js";
import { SAVE_TEXTS, downloadPdf, hasSaveBridge, saveThroughWindow } from "../../pdf/saveBridge.js";
import { safeFileStem } from "../../persistence/exportNames.js";

export const PDF_DIALOG = "pdf-preview";
/** On the page body while the preview is open. */
export const PDF_OPEN_CLASS = "vaelmoor-pdf-open";
export const PREVIEW_TEXTS = Object.freeze({
  title: "Save PDF",
  building: "Preparing the sheet…",
  saveInWindow: "Save PDF…",
  download: "Download PDF",
  dated: "Print today's date on the sheet",
  missing: (letters) => `The sheet's font has no letters for ${letters.join(" ")}; the PDF leaves them out.`,
});

/** The file name the sheet is saved under: the character's name made safe for any file system. */
export const sheetFileName = (character) => `${safeFileStem(character?.name)}.pdf`;

const STATUS_CLASS = {
  saving: "text-stone-300",
  saved: "text-emerald-300",
  downloaded: "text-emerald-300",
  cancelled: "text-amber-200",
  error: "text-red-300",
};

function statusOf(outcome) {
  if (outcome.kind === "saved") return { kind: "saved", text: SAVE_TEXTS.saved(outcome) };
  if (outcome.kind === "cancelled") return { kind: "cancelled", text: SAVE_TEXTS.cancelled };
  return { kind: "error", text: SAVE_TEXTS.failed(outcome.message) };
}

// The PDF writer (with jsPDF, the largest module of the page) is fetched when a sheet is first
// previewed, not at start.
let writer = null;
function loadWriter() {
  writer ??= import("../../pdf/pdfDocument.js").catch((error) => {
    writer = null;
    throw error;
  });
  return writer;
}

/** The writer and the sheet's fonts, fetched before the first preview so it only has to draw. */
export function prepareAhead(loadFonts = loadSheetFonts) {
  return Promise.all([loadWriter(), loadFonts()]).catch(() => null);
}

// After the frame that shows the pages has been drawn (the second frame's callbacks run only once
// the first one is on screen).
function afterNextFrame(run) {
  const frame = globalThis.requestAnimationFrame;
  if (typeof frame === "function") frame(() => frame(() => setTimeout(run, 0)));
  else setTimeout(run, 0);
}

const kilobytes = (bytes) => `${Math.max(1, Math.round(bytes.length / 1024))} KB`;

// Each page keeps its drawn image for as long as the page itself is the same.
const drawn = new WeakMap();
function SheetPage({ page, label }) {
  if (!drawn.has(page)) drawn.set(page, pageSvg(page, label));
  return drawn.get(page);
}

function pagesView(sheet) {
  if (sheet.phase === "failed") return h("p", { className: "rounded-lg border border-red-800 bg-red-950/40 p-4 text-sm text-red-200", role: "alert" }, sheet.message);
  if (sheet.phase !== "ready") return h("p", { className: "p-8 text-center text-sm text-stone-400", role: "status" }, PREVIEW_TEXTS.building);
  return h(
    "div",
    { className: "vaelmoor-pdf-pages mx-auto flex max-w-3xl flex-col items-center gap-4" },
    sheet.pages.map((page, index) =>
      h(
        "div",
        { key: `page-${index}`, className: "vaelmoor-pdf-sheet w-full bg-white shadow-xl shadow-black/60" },
        h(SheetPage, { page, label: `Page ${index + 1} of ${sheet.pages.length}` }),
      ),
    ),
  );
}

/**
 * Props: isOpen, character (the active one), onClose. Stays mounted; draws its overlay only
 * while open. `loadFonts` is for tests.
 */
export function PdfPreview({ isOpen, character, onClose, loadFonts = loadSheetFonts }) {
  const [dated, setDated] = useState(false);
  const [sheet, setSheet] = useState({ phase: "building" });
  const [status, setStatus] = useState(null);
  const [holder] = useState(() => ({ build: 0, saving: false, builtFor: null, finish: null }));
  const close = () => onClose?.();
  useDialog(Boolean(isOpen), PDF_DIALOG, close);

  useEffect(() => {
    if (!isOpen) return undefined;
    const body = globalThis.document?.body;
    body?.classList.add(PDF_OPEN_CLASS);
    setStatus(null);
    return () => body?.classList.remove(PDF_OPEN_CLASS);
  }, [isOpen]);

  // Built again only when the record's content or the date switch changes: reopened for the
  // same character, the document drawn last time shows at once.
  const content = isOpen && character ? JSON.stringify(character) : null;
  useEffect(() => {
    // Closed while building, the build goes on: an opening for the same character takes it.
    if (!isOpen || !character) return;
    // A dated sheet is drawn again on another day.
    const wanted = `${dated ? new Date().toDateString() : "undated"}\n${content}`;
    if (holder.builtFor === wanted) return;
    const build = ++holder.build;
    holder.builtFor = wanted;
    setSheet({ phase: "building" });
    const failed = (error) => {
      if (build !== holder.build) return;
      holder.builtFor = null;
      setSheet({ phase: "failed", message: error?.message || String(error) });
    };
    Promise.all([Promise.resolve().then(loadFonts), loadWriter()])
      .then(([fonts, { layOutSheetPdf }]) => {
        if (build !== holder.build) return;
        const { finish, ...laidOut } = layOutSheetPdf(character, { fonts, date: dated ? new Date() : null });
        holder.finish = finish;
        setSheet({ phase: "ready", ...laidOut, bytes: null });
        // The pages show first; the file itself is written after that frame, and saving waits for it.
        afterNextFrame(() => {
          if (build !== holder.build) return;
          try {
            const bytes = finish();
            setSheet((shown) => ({ ...shown, bytes }));
          } catch (error) {
            failed(error);
          }
        });
      })
      .catch(failed);
  }, [isOpen, content, dated]);

  if (!isOpen) return null;

  const inWindow = hasSaveBridge();
  const ready = sheet.phase === "ready";
  const save = async () => {
    if (!ready || holder.saving) return;
    // A click before the file is written writes it at once.
    const bytes = sheet.bytes ?? holder.finish?.();
    if (!bytes) return;
    const fileName = sheetFileName(character);
    if (!inWindow) {
      try {
        downloadPdf(bytes, fileName);
        setStatus({ kind: "downloaded", text: SAVE_TEXTS.downloaded(fileName) });
      } catch (error) {
        setStatus({ kind: "error", text: SAVE_TEXTS.failed(error?.message || String(error)) });
      }
      return;
    }
    holder.saving = true;
    setStatus({ kind: "saving", text: SAVE_TEXTS.saving });
    const outcome = await saveThroughWindow(bytes, fileName);
    holder.saving = false;
    setStatus(statusOf(outcome));
  };
  const busy = !ready || status?.kind === "saving";
  return previewDialog({ character, sheet, status, busy, inWindow, dated, setDated, save, close });
}

// The overlay: title and size, the pages, the date switch, what happened, and the buttons.
function previewDialog({ character, sheet, status, busy, inWindow, dated, setDated, save, close }) {
  const ready = sheet.phase === "ready";
  const facts = ready
    ? ` · ${sheet.pages.length} ${sheet.pages.length === 1 ? "page" : "pages"}${sheet.bytes ? ` · ${kilobytes(sheet.bytes)}` : ""}`
    : "";

  return h(
    "div",
    {
      className: "vaelmoor-pdf-overlay fixed inset-0 z-50 flex items-center justify-center bg-black/80 p-2 sm:p-4",
      onClick: (event) => {
        if (event.target === event.currentTarget) close();
      },
    },
    h(
      "div",
      {
        "data-dialog": PDF_DIALOG,
        role: "dialog",
        // Until the file behind the shown pages is written.
        "aria-busy": sheet.phase === "failed" || (ready && sheet.bytes) ? "false" : "true",
        "aria-modal": "true",
        "aria-labelledby": `${PDF_DIALOG}-title`,
        className: "vaelmoor-pdf-dialog flex h-full max-h-full w-full max-w-4xl flex-col overflow-hidden rounded-2xl border border-stone-700 bg-stone-900 text-stone-100 shadow-2xl shadow-black/60",
      },
      h(
        "div",
        { className: "vaelmoor-pdf-chrome relative border-b border-stone-800 bg-stone-950/60 py-3 pl-4 pr-12 sm:pl-5" },
        h("h2", { id: `${PDF_DIALOG}-title`, className: "flex items-center gap-2 text-lg font-bold tracking-wide text-amber-100 sm:text-xl" }, h(FileText), PREVIEW_TEXTS.title),
        h("p", { className: "mt-1 break-words text-sm text-stone-400" }, `${character?.name || "Nameless Adventurer"}${facts}`),
        ready && sheet.missing?.length ? h("p", { className: "vaelmoor-pdf-missing mt-1 break-words text-sm text-amber-200", role: "note" }, PREVIEW_TEXTS.missing(sheet.missing)) : null,
        h(
          "button",
          { type: "button", className: "absolute right-2 top-2 rounded-lg p-2 text-xl text-stone-400 hover:bg-stone-800 hover:text-stone-100", title: "Close", "aria-label": "Close", "data-dialog-close": "", onClick: close },
          h(X),
        ),
      ),
      // The pages scroll by keyboard too, once the player tabs to them.
      h("div", { className: "vaelmoor-pdf-body min-h-0 flex-1 overflow-y-auto bg-stone-800/60 p-3 sm:p-6", tabIndex: 0, role: "region", "aria-label": "Sheet pages" }, pagesView(sheet)),
      h(
        "div",
        { className: "vaelmoor-pdf-chrome flex flex-wrap items-center gap-x-4 gap-y-2 border-t border-stone-800 bg-stone-950/60 px-4 py-3" },
        h(
          "label",
          { className: "flex items-center gap-2 text-sm text-stone-300" },
          h("input", { type: "checkbox", className: "h-4 w-4 accent-amber-500", checked: dated, onChange: (event) => setDated(event.target.checked) }),
          PREVIEW_TEXTS.dated,
        ),
        h("p", { className: `min-w-0 flex-1 basis-full text-sm sm:basis-0 ${STATUS_CLASS[status?.kind] ?? ""}`, role: "status", "aria-live": "polite" }, status?.text ?? ""),
        h(
          "div",
          { className: "ml-auto flex gap-2" },
          h("button", { type: "button", className: BUTTON, onClick: close }, "Close"),
          h(
            "button",
            {
              type: "button",
              className: `${BUTTON_PRIMARY}${busy ? " cursor-wait opacity-60" : ""}`,
              "data-autofocus": "",
              "aria-disabled": busy ? "true" : "false",
              onClick: save,
            },
            h(Download),
            inWindow ? PREVIEW_TEXTS.saveInWindow : PREVIEW_TEXTS.download,
          ),
        ),
      ),
    ),
  );
}
