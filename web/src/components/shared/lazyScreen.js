// Screens that are not on the first screen arrive on first use: a stand-in component fetches the
// screen's module the first time the screen is wanted and then renders the screen in its place.
// Once the page is idle every such module is fetched ahead, so a first click finds it there.
import { createElement as h, useState } from "react";

export const LAZY_TEXTS = Object.freeze({
  opening: "Opening…",
  failedTitle: "This screen could not be loaded",
  failed: (reason) =>
    `The companion could not fetch this part of the page (${reason}). Check that the companion is still running, then reload the page.`,
  reload: "Reload the page",
  close: "Close",
});

// Below this a load passes unseen; beyond it the player sees that the click was taken.
export const OPENING_NOTE_DELAY_MS = 150;

const declared = [];

function failureReason(error) {
  return error?.message || String(error);
}

function failurePanel({ reason, onClose, overlay }) {
  const panel = h(
    "div",
    {
      role: "alert",
      "data-lazy-failed": "",
      className: "mx-auto flex max-w-lg flex-col gap-3 rounded-2xl border border-red-800 bg-stone-900 p-5 text-stone-100 shadow-2xl shadow-black/60",
    },
    h("h2", { className: "text-lg font-bold text-red-200" }, LAZY_TEXTS.failedTitle),
    h("p", { className: "break-words text-sm text-stone-300" }, LAZY_TEXTS.failed(reason)),
    h(
      "div",
      { className: "flex justify-end gap-2" },
      onClose
        ? h("button", { type: "button", className: "rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-sm text-stone-200 hover:bg-stone-700", onClick: onClose }, LAZY_TEXTS.close)
        : null,
      h(
        "button",
        { type: "button", className: "rounded-lg border border-amber-500 bg-amber-600 px-4 py-1.5 text-sm font-semibold text-stone-950 hover:bg-amber-500", onClick: () => globalThis.location?.reload() },
        LAZY_TEXTS.reload,
      ),
    ),
  );
  if (!overlay) return h("div", { className: "p-4" }, panel);
  return h("div", { className: "fixed inset-0 z-50 flex items-center justify-center bg-black/70 p-4" }, panel);
}

function openingNote({ overlay }) {
  const note = h("p", { role: "status", className: "rounded-lg border border-stone-700 bg-stone-900 px-4 py-2 text-sm text-stone-300 shadow-xl" }, LAZY_TEXTS.opening);
  if (!overlay) return h("div", { className: "p-8 text-center" }, note);
  return h("div", { className: "pointer-events-none fixed inset-0 z-50 flex items-center justify-center" }, note);
}

/**
 * A component standing for `name` exported by the module `load()` imports. `wanted(props)` says
 * whether the screen shows anything for these props (a closed dialog does not, so nothing is
 * fetched for it); `overlay` places the waiting note and the failure over the page, as dialogs are.
 */
export function lazyScreen(load, name, { wanted = (props) => props.isOpen !== false, overlay = true, ahead = null } = {}) {
  const entry = { component: null, pending: null, ahead, module: null };
  entry.fetch = () => {
    entry.pending ??= Promise.resolve()
      .then(load)
      .then((module) => {
        const component = module?.[name];
        if (typeof component !== "function") throw new Error(`${name} is missing from its module`);
        entry.component = component;
        entry.module = module;
        return component;
      })
      .catch((error) => {
        // The next attempt fetches again.
        entry.pending = null;
        throw error;
      });
    return entry.pending;
  };
  declared.push(entry);

  function LazyScreen(props) {
    warmUpOnce();
    const [holder] = useState(() => ({ waiting: false, slow: false, failed: null }));
    const [, rerender] = useState(0);
    if (entry.component) return h(entry.component, props);
    if (!wanted(props)) {
      // Closed after a failure: the next opening tries again.
      holder.failed = null;
      return null;
    }
    if (holder.failed) return failurePanel({ reason: holder.failed, onClose: props.onClose, overlay });
    if (!holder.waiting) {
      holder.waiting = true;
      holder.slow = false;
      const timer = setTimeout(() => {
        holder.slow = holder.waiting;
        rerender((n) => n + 1);
      }, OPENING_NOTE_DELAY_MS);
      const settled = (failure) => {
        clearTimeout(timer);
        holder.waiting = false;
        holder.failed = failure;
        rerender((n) => n + 1);
      };
      entry.fetch().then(() => settled(null), (error) => settled(failureReason(error)));
    }
    return holder.slow ? openingNote({ overlay }) : null;
  }
  return LazyScreen;
}

/**
 * Fetches every screen declared so far; a failure is left for the screen's own first use. With
 * `ahead`, a screen's own `ahead` step runs too (the PDF preview fetches its writer and fonts).
 */
export function loadAllScreens({ ahead = false } = {}) {
  return Promise.all(
    declared.map((entry) =>
      entry
        .fetch()
        .then(() => (ahead && entry.ahead ? entry.ahead(entry.module) : null))
        .catch(() => null),
    ),
  );
}

// The first stand-in drawn (the page's first render) sets the fetching ahead going, for when
// the page is idle.
let warmUpAsked = false;
function warmUpOnce() {
  if (warmUpAsked) return;
  warmUpAsked = true;
  const target = globalThis;
  const start = () => loadAllScreens({ ahead: true });
  if (typeof target.requestIdleCallback === "function") target.requestIdleCallback(start, { timeout: 2000 });
  else setTimeout(start, 200);
}
