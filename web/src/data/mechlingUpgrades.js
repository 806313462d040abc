// The upgrades a Tinker can build into the mechling. The follower sync reads upgrade names, so
// the names are part of the rules: "Plating" adds Defense, "Attack upgrade (M)" adds melee
// damage, "Ranged attack" gives the ranged attack, and so on. Numeric members add to what the
// names already give: `maxHp`, `defense` and `melee` (a negative value lowers the attack).
// `automatic` upgrades come with a specialization and take no slot; `single` ones can be built
// once. Every Tinker level gives one upgrade slot.

function upgrade(name, description, extra = {}) {
  return Object.freeze({ name, description, ...extra });
}

export const MECHLING_UPGRADES = Object.freeze([
  upgrade("Reinforced chassis",
    "A heavier riveted frame: +1 maximum HP and +1 Defense, but the extra weight slows its strikes (melee attack −1).",
    { maxHp: 1, defense: 1, melee: -1, single: true }),
  upgrade("Plating", "Bolted armour plates: +1 Defense. Can be built several times, up to Defense 4."),
  upgrade("Man-sized", "Rebuilt to the size of a person: +2 maximum HP, and it can use doors, ladders and tools made for people.", { single: true }),
  upgrade("Attack upgrade (M)", "Sharper claws and a stronger jaw: +1 melee damage, up to 4."),
  upgrade("Ranged attack", "A shoulder-mounted dart launcher: it gains the ranged attack [R] 2.", { single: true }),
  upgrade("Attack upgrade (R)", "A tighter spring and better darts: +1 ranged damage, up to 4. Needs the Ranged attack.", { requires: "Ranged attack" }),
  upgrade("Silver damage (melee)", "Silver-edged claws: its melee attack deals Silver damage.", { single: true }),
  upgrade("Silver damage (ranged)", "Silver-tipped darts: its ranged attack deals Silver damage. Needs the Ranged attack.", { single: true, requires: "Ranged attack" }),
  upgrade("Mount", "A saddle frame and stronger legs: you can ride it, and it moves 10 spaces.", { single: true }),
  upgrade("Darkvision", "Glass lenses that gather the faintest light: it has Darkvision.", { single: true }),
  upgrade("Climbing", "Hooked feet: it climbs walls and cliffs as easily as it walks.", { single: true }),
  upgrade("Flying", "Folding clockwork wings: it can fly, but each flight activation costs it 1 True damage.", { single: true }),
  upgrade("Combiner", "Locking clamps: it can lock onto your back as a harness, carrying your gear and letting you move at its speed while it does not attack.", { single: true }),
  upgrade("Voice", "A voice box: it can speak and repeat what it hears.", { single: true, automatic: true }),
  upgrade("Languages", "A phrase library: it understands and speaks every language you know.", { single: true, automatic: true }),
  upgrade("Healing", "A repair-and-mend kit: as an Action it takes 1 True damage to heal a living creature 1 HP, or 2 HP with a successful test against TN 3.", { single: true, automatic: true }),
]);

const BY_NAME = new Map(MECHLING_UPGRADES.map((entry) => [entry.name.toLowerCase(), entry]));

/** The upgrade of that name (any case), or undefined. */
export function findMechlingUpgrade(name) {
  return typeof name === "string" ? BY_NAME.get(name.toLowerCase()) : undefined;
}

// Slots the Tinker's level gives; "Improved Mechling" adds one.
export const UPGRADE_SLOTS_PER_TINKER_LEVEL = 1;
