// happy-dom documents for tests that need a DOM.
import { Window } from "happy-dom";

const DEFAULT_URL = "http://127.0.0.1:32145/";

// Names the web modules use as globals in the browser.
const GLOBAL_NAMES = [
  "window", "document", "navigator", "location", "localStorage", "sessionStorage",
  "Node", "Element", "HTMLElement", "HTMLInputElement", "HTMLSelectElement", "HTMLTextAreaElement",
  "Event", "CustomEvent", "InputEvent", "KeyboardEvent", "MouseEvent", "FocusEvent",
  "DOMParser", "FileReader", "getComputedStyle", "requestAnimationFrame", "cancelAnimationFrame",
  "MutationObserver",
];

// Looked up on the window at call time, so scriptDialogs() can replace them later.
const DIALOG_NAMES = ["alert", "confirm", "prompt"];

/** A fresh document whose body holds `html` (by default one empty #root). */
export function createDom({ url = DEFAULT_URL, html = '<div id="root"></div>' } = {}) {
  const window = new Window({ url });
  const document = window.document;
  document.body.innerHTML = html;
  return {
    window,
    document,
    root: document.getElementById("root"),
    close: () => window.happyDOM.close(),
  };
}

/** Makes the window's names global, as in a page; returns the function that puts the old ones back. */
export function installDomGlobals(window) {
  const saved = [];
  for (const name of GLOBAL_NAMES) {
    let value = window[name];
    if (value === undefined) continue;
    if (typeof value === "function" && /^[a-z]/.test(name)) value = value.bind(window);
    saved.push([name, Object.getOwnPropertyDescriptor(globalThis, name)]);
    Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
  }
  for (const name of DIALOG_NAMES) {
    saved.push([name, Object.getOwnPropertyDescriptor(globalThis, name)]);
    const forward = (...args) => window[name](...args);
    Object.defineProperty(globalThis, name, { value: forward, configurable: true, writable: true });
  }
  return function restoreGlobals() {
    for (const [name, descriptor] of saved.reverse()) {
      if (descriptor) Object.defineProperty(globalThis, name, descriptor);
      else delete globalThis[name];
    }
  };
}

/**
 * Runs `fn(dom)` with a fresh document, globally installed unless `globals` is false,
 * and tears it down afterwards.
 */
export async function withDom(fn, { globals = true, ...options } = {}) {
  const dom = createDom(options);
  const restore = globals ? installDomGlobals(dom.window) : () => {};
  try {
    return await fn(dom);
  } finally {
    restore();
    await dom.close();
  }
}

/**
 * Replaces the window's prompt/confirm/alert with scripted answers (taken in order) and
 * records every call as [kind, message]. An exhausted prompt answers null (cancel).
 */
export function scriptDialogs(window, { prompt = [], confirm = [] } = {}) {
  const calls = [];
  const prompts = [...prompt];
  const confirms = [...confirm];
  window.prompt = (message) => {
    calls.push(["prompt", message]);
    return prompts.length ? prompts.shift() : null;
  };
  window.confirm = (message) => {
    calls.push(["confirm", message]);
    return confirms.length ? confirms.shift() : false;
  };
  window.alert = (message) => {
    calls.push(["alert", message]);
  };
  return calls;
}
