// The character sheet mounted in happy-dom under a small stand-in for the application root: it
// keeps the record in state (the request flags stripped, as the pipeline does, or the whole
// pipeline run with `derive`) and logs every update, roll and roll trigger.
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../support/dom.mjs";
import { importFresh } from "../support/modules.mjs";
import { faces } from "./dice.js";

export async function flush() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

/** A button's words without its icon glyph. */
export function labelOf(element) {
  return [...element.childNodes]
    .filter((node) => !node.classList?.contains("lucide-icon"))
    .map((node) => node.textContent)
    .join("")
    .trim();
}

export async function mountSheet(t, character, { props = {}, dialogs = {}, derive = false } = {}) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  const calls = scriptDialogs(dom.window, dialogs);
  const [react, { CharacterSheetView }, dice, { applyDerivedStats }, lazy] = await importFresh(
    "react", "src/components/sheet/CharacterSheetView.js", "src/rules/core/dice.js", "src/rules/character/pipeline.js",
    "src/components/shared/lazyScreen.js");
  // The dialogs the sheet fetches on first use are there at once, as after the page's idle fetch.
  await lazy.loadAllScreens();
  const log = { updates: [], rolls: [], triggers: [] };
  function Host() {
    const [current, setCurrent] = react.useState(() => (derive ? applyDerivedStats(character) : character));
    return react.createElement(CharacterSheetView, {
      character: current,
      onUpdateCharacter: (next) => {
        if (derive) {
          const stored = applyDerivedStats(next);
          log.updates.push(stored);
          setCurrent(stored);
          return;
        }
        log.updates.push(next);
        const { manualFocusOverride, unwaveringPrompted, ...stored } = next;
        setCurrent(stored);
      },
      onAddRoll: (entry) => log.rolls.push(entry),
      onTriggerExternalRoll: (trigger) => log.triggers.push(trigger),
      ...props,
    });
  }
  react.__mount(dom.root, react.createElement(Host));
  await flush();
  const $ = (selector) => dom.root.querySelector(selector);
  const buttons = (scope = dom.root) => [...scope.querySelectorAll("button")];
  const button = (text, scope = dom.root) => buttons(scope).find((b) => labelOf(b) === text);
  const titled = (title) => buttons().find((b) => b.getAttribute("title") === title);
  const row = (name) => [...dom.root.querySelectorAll("li[data-skill-id]")].find((li) => li.textContent.includes(name));
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await flush();
  };
  const key = async (name) => {
    dom.window.document.activeElement.dispatchEvent(new dom.window.KeyboardEvent("keydown", { key: name, bubbles: true }));
    await flush();
  };
  const withDice = (values, body) => dice.withRandomSource(faces(...values), body);
  return { dom, calls, log, $, buttons, button, titled, row, click, key, withDice };
}
