// Dialogs and menus for the keyboard: while open they hold the focus (the first useful control
// when they open), Escape closes them wherever the focus is inside, and closing gives the focus
// back to the control that opened them. A dialog keeps Tab inside itself; a menu answers the
// arrow keys and lets Tab move on. Only the newest open one answers the keys.
import { useEffect, useState } from "react";

const FOCUSABLE = [
  "a[href]", "button:not([disabled])", "input:not([disabled]):not([type=hidden])",
  "select:not([disabled])", "textarea:not([disabled])", "[tabindex]:not([tabindex='-1'])",
].join(",");

const openStack = [];

// The key stroke under way: a dialog that closes during it consumes it, so the browser's own
// answer to the same key (Enter or Space pressing the button the focus goes back to) never
// comes. Watched from the window's capture phase, ahead of every handler.
let keyStroke = null;
const watchedWindows = new WeakSet();

function watchKeyStrokes() {
  const target = globalThis.window;
  if (!target || watchedWindows.has(target) || typeof target.addEventListener !== "function") return;
  watchedWindows.add(target);
  target.addEventListener("keydown", (event) => {
    keyStroke = { event, key: event.key, consumed: false };
  }, true);
  const swallow = (event) => {
    if (keyStroke?.consumed && event.key === keyStroke.key) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  };
  target.addEventListener("keypress", swallow, true);
  target.addEventListener("keyup", (event) => {
    swallow(event);
    if (keyStroke && event.key === keyStroke.key) keyStroke = null;
  }, true);
}

function consumeKeyStroke() {
  if (!keyStroke) return;
  keyStroke.consumed = true;
  keyStroke.event.preventDefault();
}

/** The element that carries `data-dialog` = key (the dialog's or menu's own container). */
export const dialogAttributes = (key) => ({ "data-dialog": key });

function containerOf(key) {
  return globalThis.document.querySelector(`[data-dialog="${key}"]`);
}

function focusablesIn(container) {
  return [...container.querySelectorAll(FOCUSABLE)].filter((element) => !element.closest("[hidden]"));
}

function focusElement(element) {
  try {
    element.focus({ preventScroll: false });
  } catch {
    element.focus();
  }
}

// The first useful control: one marked data-autofocus, else the first of the dialog's body
// (data-modal-body) or the first that is not the close button, else the close button, else the
// container itself.
function focusFirst(container, menu) {
  const controls = focusablesIn(container);
  const body = container.querySelector("[data-modal-body]");
  const marked = container.querySelector("[data-autofocus]");
  const first = marked
    || (menu ? container.querySelector("[role=menuitem]:not([disabled])") : null)
    || (body ? focusablesIn(body)[0] : null)
    || controls.find((element) => !element.hasAttribute("data-dialog-close"))
    || controls[0];
  if (first) focusElement(first);
  else {
    if (!container.hasAttribute("tabindex")) container.setAttribute("tabindex", "-1");
    focusElement(container);
  }
}

function keepTabInside(event, container) {
  const controls = focusablesIn(container);
  if (controls.length === 0) {
    event.preventDefault();
    return;
  }
  const active = globalThis.document.activeElement;
  const index = controls.indexOf(active);
  let next = null;
  if (event.shiftKey && (index <= 0)) next = controls[controls.length - 1];
  else if (!event.shiftKey && (index === -1 || index === controls.length - 1)) next = controls[0];
  if (next) {
    event.preventDefault();
    focusElement(next);
  }
}

function moveInMenu(event, container) {
  const items = [...container.querySelectorAll("[role=menuitem]:not([disabled])")];
  if (items.length === 0) return;
  const index = items.indexOf(globalThis.document.activeElement);
  let next;
  if (event.key === "ArrowDown") next = items[(index + 1) % items.length];
  else if (event.key === "ArrowUp") next = items[(index - 1 + items.length) % items.length];
  else if (event.key === "Home") next = items[0];
  else if (event.key === "End") next = items[items.length - 1];
  if (!next) return;
  event.preventDefault();
  focusElement(next);
}

/**
 * While `active`, the element with `data-dialog` = `key` behaves as a dialog (or, with
 * `menu: true`, as a menu); `onClose` is called for Escape.
 */
export function useDialog(active, key, onClose, { menu = false } = {}) {
  // The callback is new on every render; the listener reads the newest from this holder.
  const [holder] = useState(() => ({ onClose }));
  holder.onClose = onClose;
  // A dialog shown only while open leaves the page without its effect being cleaned up; it is
  // closed here when its container goes, and the new generation runs the effect again when it
  // comes back (kept on the holder: counting it needs no render of its own).
  if (holder.generation === undefined) holder.generation = 0;
  useEffect(() => {
    if (!active) return undefined;
    const doc = globalThis.document;
    const opener = doc.activeElement;
    // An item of a menu goes away with its menu: the menu's own button takes the focus back then.
    const menuOf = opener?.closest?.("[role=menu][id]");
    const openerOfMenu = menuOf ? doc.querySelector(`[aria-controls="${menuOf.id}"]`) : null;
    const entry = { key };
    openStack.push(entry);
    watchKeyStrokes();
    const container = containerOf(key);
    if (container && !container.contains(doc.activeElement)) focusFirst(container, menu);
    // A menu that opens near the bottom of the page is brought wholly into view.
    if (container && menu) container.scrollIntoView?.({ block: "nearest" });
    const onKey = (event) => {
      if (openStack[openStack.length - 1] !== entry) return;
      const current = containerOf(key);
      if (event.key === "Escape") {
        event.preventDefault();
        if (typeof holder.onClose === "function") holder.onClose();
      } else if (current && event.key === "Tab" && !menu) {
        keepTabInside(event, current);
      } else if (current && menu) {
        if (event.key !== "Tab") moveInMenu(event, current);
        else if (typeof holder.onClose === "function") {
          // Tab leaves the menu: it closes and the focus goes back to its button.
          event.preventDefault();
          holder.onClose();
        }
      }
    };
    doc.addEventListener("keydown", onKey);
    let closed = false;
    let watcher = null;
    const close = () => {
      if (closed) return;
      closed = true;
      watcher?.disconnect();
      doc.removeEventListener("keydown", onKey);
      const at = openStack.indexOf(entry);
      if (at >= 0) openStack.splice(at, 1);
      const focusNow = doc.activeElement;
      // Give the focus back unless the player has already moved it elsewhere on the page.
      const lostFocus = !focusNow || focusNow === doc.body || !focusNow.isConnected || (containerOf(key)?.contains(focusNow) ?? false);
      const back = opener?.isConnected ? opener : openerOfMenu?.isConnected ? openerOfMenu : null;
      if (lostFocus && back && typeof back.focus === "function") {
        consumeKeyStroke();
        focusElement(back);
      }
    };
    const Observer = globalThis.MutationObserver;
    if (container && typeof Observer === "function") {
      watcher = new Observer(() => {
        if (closed || container.isConnected || containerOf(key)) return;
        close();
        holder.generation += 1;
      });
      watcher.observe(doc.body, { childList: true, subtree: true });
    }
    return close;
  }, [active, holder.generation]);
}
