// Screen figures in headless chromium against the built companion (build it first), with the
// 50-character save of the page benchmark and a third-level Tinker in front: the time from a
// click to the first frame drawn with the screen's content, for the first and the second opening
// of every dialog and view; the PDF preview opened again for the same character; the bestiary
// visited again after a full scroll, and its scroll to the last card beside drawing them at once.
// Each screen is opened in a fresh page, so "first" is the player's first click after start
// (once the page has been idle for a moment, as a player's page is).
// Usage: node bench/screens-bench.mjs [--rounds N] [--idle MS] [--only SCREEN]
import { parseArgs } from "node:util";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { startHost } from "../tests/e2e/support/host.mjs";
import { benchSave } from "./support/saves.mjs";
import { ms, summary, verdict } from "./support/stats.mjs";

const { values: options } = parseArgs({
  options: { rounds: { type: "string", default: "5" }, idle: { type: "string", default: "1500" }, only: { type: "string" } },
});
const ROUNDS = Number(options.rounds);
const IDLE_MS = Number(options.idle);
const VIEWPORT = { width: 1400, height: 900 };
const TARGETS = { first: 50, again: 30, pdfFirst: 150, pdfAgain: 50, bestiary: 50, scrollRatio: 3 };

const levels = (own) => ({ Cleric: 0, Diplomatic: 0, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0, ...own });
const tinker = {
  id: "char_1729999999999_tnk1",
  name: "Odo Gearwright",
  playerName: "Player 1",
  race: "Dwarf",
  totalLevel: 3,
  classLevels: levels({ Tinker: 3 }),
  attributes: { STR: 2, DEX: 3, CON: 3, INT: 4, WIS: 2, CHA: 1 },
  currentHp: 12,
  focus: 3,
  coins: 40,
  socialLevel: 1,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  activeConditions: [],
  followers: [],
  gadgets: [],
};

function screensSave() {
  const save = benchSave();
  return { ...save, characters: [tinker, ...save.characters], activeCharacterId: tinker.id };
}

// Clicks the element and resolves with the ms until the frame after `ready` matched something.
function timedClick(handle, ready) {
  return handle.evaluate(
    (element, selector) =>
      new Promise((resolve) => {
        const start = performance.now();
        let done = false;
        const finish = () => {
          if (done || !document.querySelector(selector)) return;
          done = true;
          observer.disconnect();
          requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
        };
        const observer = new MutationObserver(finish);
        observer.observe(document.body, { childList: true, subtree: true, attributes: true });
        element.click();
        finish();
      }),
    ready,
  );
}

const header = (page, text) => page.locator("header button", { hasText: text }).first();
const byRole = (page, name) => page.getByRole("button", { name, exact: true }).first();

// How each screen is reached, what shows it is drawn, and how it is closed again.
const SCREENS = [
  { name: "creator", before: (page) => page.locator("header button[aria-haspopup=menu]").click(), open: (page) => page.getByRole("menuitem", { name: "Create New Character" }), ready: '[role="dialog"] [data-modal-body] button' },
  { name: "level up", open: (page) => byRole(page, "Level Up / Advancement"), ready: '[role="dialog"] [data-modal-body] button' },
  { name: "conditions", open: (page) => header(page, "Conditions"), ready: '[role="dialog"] button' },
  { name: "shop", open: (page) => header(page, "Shop & Gear"), ready: '[role="dialog"] button' },
  { name: "dice roller", open: (page) => header(page, "Dice Roller"), ready: '[role="dialog"] button' },
  { name: "background", open: (page) => byRole(page, "Background"), ready: '[role="dialog"] button' },
  { name: "gadgets", open: (page) => byRole(page, "Gadgets"), ready: '[role="dialog"] button' },
  { name: "restore", open: (page) => page.locator('header button[title^="Add the characters of one of the program"]').first(), ready: '[role="dialog"] button', optional: true },
  { name: "PDF preview", open: (page) => header(page, "Save PDF"), ready: "svg.vaelmoor-pdf-page", pdf: true },
  { name: "treasure view", open: (page) => header(page, "Treasure Vault"), ready: ".treasure-title, [data-vault-count]", view: true },
  { name: "bestiary view", open: (page) => header(page, "Bestiary & Followers"), ready: '[role="tab"]', view: true },
];

async function freshPage(browser, url) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  page.on("dialog", (dialog) => dialog.accept().catch(() => {}));
  await page.goto(url);
  await page.waitForSelector('[aria-label="Current hit points"]');
  await page.waitForTimeout(IDLE_MS);
  return { context, page };
}

async function closeScreen(page, screen) {
  if (screen.view) {
    await header(page, "Character Sheet").click();
    await page.waitForSelector('[aria-label="Current hit points"]');
    return;
  }
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.querySelector('[role="dialog"]'));
  await page.waitForTimeout(100);
}

async function openTwice(browser, url, screen) {
  const { context, page } = await freshPage(browser, url);
  try {
    const times = [];
    for (let round = 0; round < 2; round += 1) {
      await screen.before?.(page);
      const target = screen.open(page);
      if (screen.optional && (await target.count()) === 0) return null;
      times.push(await timedClick(await target.elementHandle(), screen.ready));
      await closeScreen(page, screen);
    }
    return times;
  } finally {
    await context.close();
  }
}

const cardsNow = (page) => page.locator("[data-monster]").count();

// Scrolls the bestiary tab down until every card is built; the ms from the first scroll until the
// frame after the last card came.
async function scrollToEnd(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const start = performance.now();
        const step = () => {
          window.scrollTo(0, document.documentElement.scrollHeight);
          if (document.querySelectorAll("[data-monster]").length >= 134) {
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
            return;
          }
          requestAnimationFrame(step);
        };
        step();
      }),
  );
}

async function bestiaryVisits(browser, url) {
  const { context, page } = await freshPage(browser, url);
  try {
    await header(page, "Bestiary & Followers").click();
    const tab = () => page.getByRole("tab", { name: "Complete Bestiary (134)" });
    const followers = () => page.getByRole("tab", { name: /^Active Followers/ });
    const visits = [];
    const scrolls = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      visits.push(await timedClick(await tab().elementHandle(), "[data-monster]"));
      const firstCards = await cardsNow(page);
      scrolls.push(await scrollToEnd(page));
      if (round === 0) visits.firstCards = firstCards;
      await page.evaluate(() => window.scrollTo(0, 0));
      await followers().click();
    }
    return { visits, scrolls, firstCards: visits.firstCards };
  } finally {
    await context.close();
  }
}

// The same 134 cards drawn at once: the built grid's markup parsed into a fresh container, with
// its style and layout, up to the next frame.
async function drawAllAtOnce(browser, url) {
  const { context, page } = await freshPage(browser, url);
  try {
    await header(page, "Bestiary & Followers").click();
    await page.getByRole("tab", { name: "Complete Bestiary (134)" }).click();
    await page.waitForSelector("[data-monster]");
    await scrollToEnd(page);
    const samples = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      samples.push(await page.evaluate(() => new Promise((resolve) => {
        const grid = document.querySelector("[data-bestiary-grid]") ?? document.querySelector("[data-monster]").parentElement;
        const html = grid.outerHTML;
        requestAnimationFrame(() => {
          const start = performance.now();
          const holder = document.createElement("div");
          holder.innerHTML = html;
          grid.parentElement.append(holder);
          document.body.offsetHeight;
          requestAnimationFrame(() => setTimeout(() => {
            resolve(performance.now() - start);
            holder.remove();
          }, 0));
        });
      })));
    }
    return samples;
  } finally {
    await context.close();
  }
}

async function main() {
  const browser = await launchChromium();
  const host = await startHost({ save: screensSave() });
  try {
    console.log(`Screens: click to the first frame with the content (50-character save, ${VIEWPORT.width}x${VIEWPORT.height}, ${ROUNDS} fresh pages each, medians)`);
    for (const screen of SCREENS.filter((entry) => !options.only || entry.name === options.only)) {
      const first = [];
      const again = [];
      for (let round = 0; round < ROUNDS; round += 1) {
        const times = await openTwice(browser, host.url, screen);
        if (!times) break;
        first.push(times[0]);
        again.push(times[1]);
      }
      if (first.length === 0) {
        console.log(`  ${screen.name.padEnd(14)} not offered here`);
        continue;
      }
      const [firstTarget, againTarget] = screen.pdf ? [TARGETS.pdfFirst, TARGETS.pdfAgain] : [TARGETS.first, TARGETS.again];
      const f = summary(first);
      const a = summary(again);
      console.log(
        `  ${screen.name.padEnd(14)} first ${ms(f.median)} (max ${ms(f.max)}, target <= ${firstTarget}: ${verdict(f.median <= firstTarget)}), ` +
          `again ${ms(a.median)} (max ${ms(a.max)}, target <= ${againTarget}: ${verdict(a.median <= againTarget)})`,
      );
    }
    if (options.only) return;
    const bestiary = await bestiaryVisits(browser, host.url);
    const atOnce = summary(await drawAllAtOnce(browser, host.url));
    const visits = summary(bestiary.visits);
    const scrolls = summary(bestiary.scrolls);
    console.log(`Bestiary tab, ${ROUNDS} visits each after a scroll to the last card (${bestiary.firstCards} cards at a visit):`);
    console.log(`  visit:          median ${ms(visits.median)}, max ${ms(visits.max)} (target <= ${TARGETS.bestiary} every visit: ${verdict(visits.max <= TARGETS.bestiary)})`);
    console.log(`  scroll to 134:  median ${ms(scrolls.median)}; the 134 cards drawn at once ${ms(atOnce.median)}: ${(scrolls.median / atOnce.median).toFixed(2)}x (target <= ${TARGETS.scrollRatio}x: ${verdict(scrolls.median <= TARGETS.scrollRatio * atOnce.median)})`);
  } finally {
    await host.stop();
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`screens-bench: ${error.stack || error.message}`);
  process.exit(1);
});
