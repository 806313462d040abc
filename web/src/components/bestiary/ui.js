// Small shared parts of the bestiary screen. Class strings stay literal for the stylesheet build.
import { createElement as h, useEffect, useState } from "react";

export const TAB_ON =
  "inline-flex items-center gap-2 rounded-lg border border-amber-500 bg-amber-600 px-3 py-1.5 text-sm font-semibold text-stone-950";
export const TAB_OFF =
  "inline-flex items-center gap-2 rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-sm font-medium text-stone-200 hover:border-stone-500";
export const FILTER_ON = "rounded-full border border-amber-500 bg-amber-500/20 px-3 py-1 text-xs font-semibold text-amber-200";
export const FILTER_OFF = "rounded-full border border-stone-700 bg-stone-900 px-3 py-1 text-xs font-medium text-stone-300 hover:border-stone-500";
export const CARD = "flex flex-col gap-2 rounded-2xl border border-stone-800 bg-stone-900/70 p-4 shadow-lg shadow-black/30";
export const FEATURE_BUTTON =
  "rounded-md border border-violet-700 bg-violet-950/60 px-2 py-1 text-left text-xs font-medium text-violet-100 hover:border-violet-400 hover:bg-violet-900/60";
export const BADGE = "inline-flex items-center rounded-full border px-2 py-0.5 text-xs font-medium";

/** A labelled line of a stat block; nothing when the value is empty. */
export function StatLine({ label, value }) {
  const shown = Array.isArray(value) ? value.join(", ") : value;
  if (shown === undefined || shown === null || shown === "") return null;
  return h(
    "p",
    { className: "text-sm leading-snug text-stone-300" },
    h("span", { className: "font-semibold text-stone-400" }, label, ": "),
    shown,
  );
}

/**
 * A message shown for a few seconds; a newer one replaces it.
 * @returns {[object|null, (text: string, seconds: number) => void]}
 */
export function useFlash() {
  const [flash, setFlash] = useState(null);
  useEffect(() => {
    if (!flash) return undefined;
    const timer = setTimeout(() => setFlash(null), flash.seconds * 1000);
    return () => clearTimeout(timer);
  }, [flash]);
  return [flash, (text, seconds) => setFlash({ text, seconds, at: Date.now() })];
}

export function FlashMessage({ flash }) {
  return h(
    "div",
    { role: "status", "aria-live": "polite", className: flash ? "rounded-lg border border-sky-700 bg-sky-950/70 px-3 py-2 text-sm text-sky-100" : "sr-only" },
    flash ? flash.text : "",
  );
}
