// Shared steps of the play-through tests: a save holding given characters, a sheet whose boxes
// answer as a player pressing OK would, and dice that land on given faces.

const FIGHTER_LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 2, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };

/** A level 2 human Fighter with nothing in hand, as a save file holds one. */
export const fighterOf = (id, name, extra = {}) => ({
  id,
  name,
  race: "Human",
  totalLevel: 2,
  classLevels: FIGHTER_LEVELS,
  attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 2 },
  currentHp: 9,
  focus: 2,
  coins: 30,
  socialLevel: 1,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  activeConditions: [],
  followers: [],
  ...extra,
});

/** The portable save of `characters`, the first one active. */
export const saveOf = (...characters) => ({
  version: 2,
  characters,
  treasureVault: [],
  activeCharacterId: characters[0]?.id,
  savedAt: new Date(0).toISOString(),
});

/**
 * Opens the companion (`open` from useCompanion) on the sheet. Every alert, confirm and prompt is
 * accepted with its preset answer and kept in `session.dialogs` as "type: message".
 */
export async function openSheet(open, t, options = {}) {
  const session = await open(t, {
    ...options,
    beforeOpen: async (context, page) => {
      page.on("dialog", (dialog) => {
        session.dialogs.push(`${dialog.type()}: ${dialog.message()}`);
        dialog.accept(dialog.defaultValue()).catch(() => {});
      });
    },
  });
  session.dialogs = [];
  await session.page.waitForSelector('[aria-label="Current hit points"]');
  return session;
}

/** The next d6 faces every roll in the page takes, then ordinary randomness. */
export const nextDice = (page, faces) =>
  page.evaluate(async (queue) => {
    const dice = await import("/app/utils/dice.js");
    const pending = [...queue];
    dice.setRandomSource(() => (pending.length > 0 ? (pending.shift() - 0.5) / 6 : Math.random()));
  }, faces);
