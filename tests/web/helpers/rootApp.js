// The application root mounted in a fresh document over `storage` (key → text), the host
// answered by `responder`: a reload or a restart is a second mount over the first one's storage,
// with every module loaded anew.
import assert from "node:assert/strict";
import { createDom, installDomGlobals, scriptDialogs } from "../support/dom.mjs";
import { importFresh, settle } from "../support/modules.mjs";
import { createRecordedFetch } from "./recordedFetch.js";
import { TEST_FOLDER, readCopy, withoutRevisions } from "./localLayout.js";

// The whole-list keys of earlier versions: a storage holding them is moved into the folder's copy.
export const CHARACTERS_KEY = "vaelmoor_characters_v1";
export const ACTIVE_KEY = "vaelmoor_active_char_id";
export const HISTORY_KEY = "vaelmoor_history_v1";

// `file`: the save file the boot page read (its folder identity is the test folder's unless it
// names one); without it, the folder is known and its file was not read.
export async function mountRoot(t, { storage = {}, dialogs = {}, responder, file } = {}) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  const fetch = createRecordedFetch(responder);
  const savedFetch = globalThis.fetch;
  globalThis.fetch = fetch;
  t.after(async () => {
    globalThis.fetch = savedFetch;
    restore();
    await dom.close();
  });
  for (const [key, value] of Object.entries(storage)) dom.window.localStorage.setItem(key, value);
  dom.window.__VAELMOOR_APP_SAVE__ = file ? { folderId: TEST_FOLDER, ...structuredClone(file) } : { folderId: TEST_FOLDER };
  const asked = scriptDialogs(dom.window, dialogs);
  const [react, { default: App }, storageModule, historyModule, lazy] = await importFresh(
    "react", "src/App.js", "src/persistence/storage.js", "src/persistence/history.js", "src/components/shared/lazyScreen.js",
  );
  // The screens fetched on first use are there at once, as after the page's idle fetch.
  await lazy.loadAllScreens();
  // After each action, the changes and saves that wait for the next frame are written, and the
  // header shows the history they make.
  const written = async () => {
    historyModule.flushWaitingChanges();
    await settle();
  };
  react.__mount(dom.root, react.createElement(App));
  await settle();
  const root = dom.root;
  const button = (text) => [...root.querySelectorAll("button")].find((b) => b.textContent.trim().endsWith(text));
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await settle();
    await written();
  };
  const key = async (init, target = dom.document.body) => {
    target.dispatchEvent(new dom.window.KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init }));
    await settle();
    await written();
  };
  const snapshot = () => {
    historyModule.flushWaitingChanges();
    storageModule.flushPendingSaves();
    const all = {};
    for (let i = 0; i < dom.window.localStorage.length; i += 1) {
      const name = dom.window.localStorage.key(i);
      all[name] = dom.window.localStorage.getItem(name);
    }
    return all;
  };
  const copy = () => readCopy(snapshot(), TEST_FOLDER);
  // The stored roster as the player made it (the revisions the store stamps left out).
  const roster = () => withoutRevisions(copy().characters);
  const lastAppSave = async () => {
    await storageModule.whenSaveFileSettled();
    return fetch.to("/__app_save").at(-1)?.body;
  };
  // Lets fetch replies, file reads and the renders after them run.
  const idle = async () => {
    for (let i = 0; i < 6; i += 1) await settle();
  };
  const undoButton = () => button("Undo");
  const redoButton = () => button("Redo");
  const shown = () => root.querySelector("button[aria-haspopup=menu]").textContent;
  return { dom, root, fetch, asked, idle, button, click, key, snapshot, copy, roster, lastAppSave, undoButton, redoButton, shown };
}

