// A screen that arrives on first use: nothing is fetched while it is closed, it shows once its
// module is there, and a failed fetch tells the player and is tried again at the next opening.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createDom, installDomGlobals } from "../../support/dom.mjs";
import { importFresh, settle } from "../../support/modules.mjs";

async function setup(t, load) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  const [react, lazy] = await importFresh("react", "src/components/shared/lazyScreen.js");
  const h = react.createElement;
  const Screen = lazy.lazyScreen(() => load(h), "Ledger");
  const control = {};
  function Host() {
    const [open, setOpen] = react.useState(false);
    control.setOpen = setOpen;
    return h("div", null, h(Screen, { isOpen: open, title: "Vault ledger", onClose: () => setOpen(false) }));
  }
  react.__mount(dom.root, h(Host));
  await settle();
  const setOpen = async (open) => {
    control.setOpen(open);
    await settle();
    await settle();
  };
  return { dom, lazy, setOpen, text: () => dom.root.textContent };
}

const ledgerModule = (calls) => async (h) => {
  calls.push("fetch");
  return { Ledger: ({ isOpen, title }) => (isOpen ? h("section", { role: "dialog" }, title) : null) };
};

describe("screens loaded on first use", () => {
  test("closed, nothing is fetched; opened, the screen shows with its props once its module is there", async (t) => {
    const calls = [];
    const page = await setup(t, ledgerModule(calls));
    assert.deepEqual(calls, []);
    await page.setOpen(true);
    assert.deepEqual(calls, ["fetch"]);
    assert.equal(page.dom.root.querySelector('[role="dialog"]')?.textContent, "Vault ledger");
    await page.setOpen(false);
    await page.setOpen(true);
    assert.deepEqual(calls, ["fetch"], "fetched once");
  });

  test("a failed fetch tells the player why, changes nothing else, and the next opening tries again", async (t) => {
    const calls = [];
    let fail = true;
    const page = await setup(t, async (h) => {
      calls.push("fetch");
      if (fail) throw new TypeError("Failed to fetch dynamically imported module");
      return ledgerModule([])(h);
    });
    await page.setOpen(true);
    const alert = page.dom.root.querySelector('[role="alert"]');
    assert.ok(alert, "the failure is shown");
    assert.match(alert.textContent, /This screen could not be loaded/);
    assert.match(alert.textContent, /Failed to fetch dynamically imported module/);
    const close = [...alert.querySelectorAll("button")].find((button) => button.textContent === page.lazy.LAZY_TEXTS.close);
    close.dispatchEvent(new page.dom.window.MouseEvent("click", { bubbles: true }));
    await settle();
    assert.equal(page.dom.root.querySelector('[role="alert"]'), null, "Close closes the screen");
    fail = false;
    await page.setOpen(true);
    assert.deepEqual(calls, ["fetch", "fetch"]);
    assert.equal(page.dom.root.querySelector('[role="dialog"]')?.textContent, "Vault ledger");
  });

  test("a module without the named screen is a failure too", async (t) => {
    const page = await setup(t, async () => ({ Other: () => null }));
    await page.setOpen(true);
    assert.match(page.dom.root.querySelector('[role="alert"]').textContent, /Ledger is missing from its module/);
  });
});
