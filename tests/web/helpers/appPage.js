// The whole application mounted in a fresh document for the character-building screens: the
// stored roster, scripted dialogs, and small ways to click, type and press keys as a player.
import assert from "node:assert/strict";
import { createDom, installDomGlobals, scriptDialogs } from "../support/dom.mjs";
import { importFresh, settle } from "../support/modules.mjs";
import { createRecordedFetch } from "./recordedFetch.js";
import { TEST_FOLDER, readCopy, seedCopy, withoutRevisions } from "./localLayout.js";

// `session` holds session storage entries the page starts with (as a reload in the same tab
// finds them); `sessionEntries()` answers the page's own.
export async function mountApp(t, { characters, dialogs = {}, session = {} } = {}) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  const savedFetch = globalThis.fetch;
  globalThis.fetch = createRecordedFetch();
  t.after(async () => {
    globalThis.fetch = savedFetch;
    restore();
    await dom.close();
  });
  dom.window.__VAELMOOR_APP_SAVE__ = { folderId: TEST_FOLDER };
  if (characters) for (const [key, value] of Object.entries(seedCopy({ characters }))) dom.window.localStorage.setItem(key, value);
  for (const [key, value] of Object.entries(session)) dom.window.sessionStorage.setItem(key, value);
  const asked = scriptDialogs(dom.window, dialogs);
  const [react, { default: App }, dice, storage, history, lazy] = await importFresh(
    "react", "src/App.js", "src/rules/core/dice.js", "src/persistence/storage.js", "src/persistence/history.js",
    "src/components/shared/lazyScreen.js",
  );
  // The screens fetched on first use are there at once, as after the page's idle fetch.
  await lazy.loadAllScreens();
  react.__mount(dom.root, react.createElement(App));
  await settle();

  const root = dom.root;
  const words = (element) => element.textContent.replace(/\s+/g, " ").trim();
  const buttons = (scope = root) => [...scope.querySelectorAll("button")];
  // A button by its words (an icon glyph may stand before them), or by the start of them.
  const button = (text, scope = root) => buttons(scope).find((b) => words(b).endsWith(text)) ?? buttons(scope).find((b) => words(b).startsWith(text));
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await settle();
    // The undo history of the click is recorded after its frame; the header then shows it.
    history.flushWaitingChanges();
    await settle();
  };
  const type = async (element, text) => {
    assert.ok(element, "the field exists");
    element.value = text;
    element.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    await settle();
  };
  const press = async (key, target = dom.document.activeElement ?? dom.document.body) => {
    target.dispatchEvent(new dom.window.KeyboardEvent("keydown", { key, bubbles: true }));
    await settle();
  };
  // Focus moves on a zero-delay timer set by an effect: give it a few turns.
  const wait = async () => {
    for (let i = 0; i < 3; i += 1) await settle();
  };
  const dialog = () => root.querySelector('[role="dialog"]');
  // What is stored once the roster saves waiting for the next frame have been written.
  const storedRoster = () => {
    storage.flushPendingSaves();
    const characters = readCopy(dom.window.localStorage, TEST_FOLDER)?.characters;
    return characters ? withoutRevisions(characters) : null;
  };
  const alerts = () => asked.filter(([kind]) => kind === "alert").map(([, message]) => message);
  const confirms = () => asked.filter(([kind]) => kind === "confirm").map(([, message]) => message);
  const sessionEntries = () => {
    const store = dom.window.sessionStorage;
    return Object.fromEntries(Array.from({ length: store.length }, (_, i) => store.key(i)).map((key) => [key, store.getItem(key)]));
  };
  const storedCopy = () => {
    storage.flushPendingSaves();
    return readCopy(dom.window.localStorage, TEST_FOLDER);
  };
  return { dom, root, dice, asked, sessionEntries, alerts, confirms, button, click, type, press, wait, dialog, storedRoster, storedCopy, words };
}
