// Shared building blocks of the character sheet: panels, buttons and chips in one palette.
// Class strings stay literal so the stylesheet build finds them.
import { createElement as h } from "react";

export const BUTTON =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-sm font-medium text-stone-200 transition-colors hover:border-stone-500 hover:bg-stone-700 disabled:cursor-not-allowed disabled:opacity-40";
export const BUTTON_PRIMARY =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-amber-500 bg-amber-600 px-3 py-1.5 text-sm font-semibold text-stone-950 transition-colors hover:bg-amber-500 disabled:cursor-not-allowed disabled:opacity-40";
export const BUTTON_SMALL =
  "inline-flex min-w-8 items-center justify-center rounded-md border border-stone-700 bg-stone-800 px-2 py-1 text-xs font-semibold text-stone-200 transition-colors hover:border-stone-500 hover:bg-stone-700 disabled:cursor-not-allowed disabled:opacity-40";
export const BUTTON_DANGER =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-red-800 bg-red-950/60 px-3 py-1.5 text-sm font-medium text-red-200 transition-colors hover:bg-red-900/70";
export const TOGGLE_ON =
  "rounded-md border border-amber-500 bg-amber-500/20 px-2.5 py-1 text-xs font-bold tracking-wide text-amber-300";
export const TOGGLE_OFF =
  "rounded-md border border-stone-700 bg-stone-800 px-2.5 py-1 text-xs font-bold tracking-wide text-stone-400 hover:border-stone-500 hover:text-stone-200";

export const CHIP = "inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs font-medium";

/** A titled card. */
export function Panel({ title, icon, actions, className, children }) {
  return h(
    "section",
    {
      className:
        "rounded-2xl border border-stone-800 bg-stone-900/70 p-4 shadow-lg shadow-black/30 " + (className || ""),
    },
    title || actions
      ? h(
          "div",
          { className: "mb-3 flex flex-wrap items-center justify-between gap-2" },
          h(
            "h2",
            { className: "flex items-center gap-2 text-xs font-bold uppercase tracking-widest text-amber-500" },
            icon ? h(icon, { className: "text-base" }) : null,
            title,
          ),
          actions ? h("div", { className: "flex flex-wrap items-center gap-1.5" }, actions) : null,
        )
      : null,
    children,
  );
}

/** A dimmed full-screen layer with a centred dialog; clicking outside closes it. */
export function Dialog({ title, dialogKey, onClose, children, footer, wide }) {
  return h(
    "div",
    {
      className: "fixed inset-0 z-40 flex items-center justify-center bg-black/70 p-4",
      onClick: (event) => {
        if (event.target === event.currentTarget) onClose();
      },
    },
    h(
      "div",
      {
        role: "dialog",
        "aria-modal": "true",
        "aria-label": title,
        "data-dialog": dialogKey,
        className:
          (wide ? "max-w-3xl " : "max-w-md ") +
          "flex max-h-[85vh] w-full flex-col rounded-2xl border border-stone-700 bg-stone-900 shadow-2xl shadow-black/60",
      },
      h(
        "div",
        { className: "border-b border-stone-800 px-5 py-3" },
        h("h3", { className: "text-lg font-bold text-amber-100" }, title),
      ),
      h("div", { className: "min-h-0 flex-1 overflow-y-auto px-5 py-4" }, children),
      footer ? h("div", { className: "flex justify-end gap-2 border-t border-stone-800 px-5 py-3" }, footer) : null,
    ),
  );
}
