// Standard equipment: the adventuring gear the merchants of the Evenfall stock (one d66 code each),
// the plain weapons and armour of a first-level character, the free starting inventory and the
// unarmed attack every character keeps.
//
// Item record: { id, name, category, valueInCoins, shopD66?, notes, defenseValue?, attackData? }
// Inventory items copied from these records add `quantity` and, for equipment, `equipEffect`.

export const ITEM_CATEGORIES = ["Weapon", "Armor", "Shield", "Gear", "Consumable", "Gadget"];

export const WEAPON_CATEGORIES = [
  "bare-hands",
  "two-handed-ranged",
  "one-handed-ranged",
  "two-handed-melee",
  "one-handed-melee-light",
  "shield",
  "one-handed-melee",
];

export const NORMAL_DAMAGE = "Normal (Silver on Crit)";
export const MAGICAL_DAMAGE = "Silver";

// Adventuring gear, ordered by shop code (11 to 66; only the digits 1 to 6 occur).
export const ADVENTURING_GEAR = [
  {
    id: "gear_backpack",
    name: "Backpack",
    category: "Gear",
    valueInCoins: 4,
    shopD66: 11,
    notes: "A sturdy canvas pack with two side pouches and a bedroll strap. Holds everything an adventurer needs for a week on the road.",
  },
  {
    id: "gear_bedroll",
    name: "Bedroll",
    category: "Gear",
    valueInCoins: 3,
    shopD66: 12,
    notes: "A rolled pad of felt and oilcloth that keeps the cold ground from stealing your sleep.",
  },
  {
    id: "gear_blanket",
    name: "Blanket",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 13,
    notes: "A thick woollen blanket. Warm enough for a frosty night, coarse enough to complain about.",
  },
  {
    id: "gear_small_tent",
    name: "Small tent",
    category: "Gear",
    valueInCoins: 10,
    shopD66: 14,
    notes: "A two-person tent of waxed canvas with poles and pegs. Pitching it takes a few minutes; it keeps off rain and wind.",
  },
  {
    id: "gear_waterskin",
    name: "Waterskin",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 15,
    notes: "A stoppered hide bag holding a day's water. Refill it at every stream you trust.",
  },
  {
    id: "gear_rope",
    name: "Rope (50 ft.)",
    category: "Gear",
    valueInCoins: 5,
    shopD66: 16,
    notes: "Fifty feet of braided hemp rope, strong enough to hold three people at once.",
  },
  {
    id: "gear_grappling_hook",
    name: "Grappling hook",
    category: "Gear",
    valueInCoins: 6,
    shopD66: 21,
    notes: "A three-pronged iron hook. Tie a rope to it and throw it over a wall or into a ledge to climb.",
  },
  {
    id: "gear_flint_and_steel",
    name: "Flint and steel",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 22,
    notes: "Strike them together over dry tinder to light a fire, a torch or a lantern.",
  },
  {
    id: "gear_lantern",
    name: "Lantern",
    category: "Gear",
    valueInCoins: 8,
    shopD66: 23,
    notes: "A hooded brass lantern. One flask of oil keeps it burning for a whole night and its shutters hide the light at need.",
  },
  {
    id: "gear_lamp_oil",
    name: "Flask of lamp oil",
    category: "Gear",
    valueInCoins: 1,
    shopD66: 24,
    notes: "Enough oil for one night of lantern light. Spilled and lit, it burns fiercely for a short while.",
  },
  {
    id: "gear_chalk",
    name: "Chalk (10 sticks)",
    category: "Gear",
    valueInCoins: 1,
    shopD66: 25,
    notes: "White chalk for marking the way through tunnels and leaving messages for those who follow.",
  },
  {
    id: "gear_crowbar",
    name: "Crowbar",
    category: "Gear",
    valueInCoins: 4,
    shopD66: 26,
    notes: "An iron bar with a flattened end. Gives advantage on STR tests to force open doors, crates and lids.",
  },
  {
    id: "gear_iron_spikes",
    name: "Hammer and iron spikes (10)",
    category: "Gear",
    valueInCoins: 4,
    shopD66: 31,
    notes: "A small hammer and ten iron spikes for wedging doors shut or anchoring a rope to rock.",
  },
  {
    id: "gear_shovel",
    name: "Shovel",
    category: "Gear",
    valueInCoins: 4,
    shopD66: 32,
    notes: "A short-handled spade for digging trenches, graves and buried secrets.",
  },
  {
    id: "gear_fishing_tackle",
    name: "Fishing tackle",
    category: "Gear",
    valueInCoins: 3,
    shopD66: 33,
    notes: "Line, hooks, floats and a folding rod. A patient angler eats well beside any river.",
  },
  {
    id: "gear_torch",
    name: "Torch",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 34,
    notes: "A pitch-soaked wooden torch that burns for about an hour and lights the spaces around you.",
  },
  {
    id: "gear_mess_kit",
    name: "Mess kit",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 35,
    notes: "A tin pot, a cup, a spoon and a plate that nest together. Hot food keeps spirits up.",
  },
  {
    id: "gear_soap",
    name: "Soap and towel",
    category: "Gear",
    valueInCoins: 1,
    shopD66: 36,
    notes: "A cake of lye soap and a linen towel. Innkeepers and nobles alike notice the difference.",
  },
  {
    id: "gear_climbing_kit",
    name: "Climbing kit",
    category: "Gear",
    valueInCoins: 12,
    shopD66: 41,
    notes: "Pitons, a harness and soft-soled boots. Gives advantage on tests to climb sheer surfaces.",
  },
  {
    id: "gear_sack",
    name: "Sack",
    category: "Gear",
    valueInCoins: 1,
    shopD66: 42,
    notes: "A large burlap sack for loot, laundry or a very unhappy goose.",
  },
  {
    id: "gear_caltrops",
    name: "Caltrops (bag)",
    category: "Gear",
    valueInCoins: 3,
    shopD66: 43,
    notes: "A bag of four-pointed iron spikes. Scattered across a passage, they slow anyone who crosses it carelessly.",
  },
  {
    id: "gear_hand_mirror",
    name: "Hand mirror",
    category: "Gear",
    valueInCoins: 6,
    shopD66: 44,
    notes: "A small polished steel mirror for looking around corners and signalling with sunlight.",
  },
  {
    id: "gear_manacles",
    name: "Manacles",
    category: "Gear",
    valueInCoins: 8,
    shopD66: 45,
    notes: "Iron cuffs joined by a short chain, with a key. Escaping them needs a hard DEX test or the key.",
  },
  {
    id: "gear_lock",
    name: "Lock and key",
    category: "Gear",
    valueInCoins: 10,
    shopD66: 46,
    notes: "A heavy padlock with its key. Keeps honest people honest and slows down the rest.",
  },
  {
    id: "gear_writing_kit",
    name: "Writing kit",
    category: "Gear",
    valueInCoins: 6,
    shopD66: 51,
    notes: "Ink, quills and a dozen sheets of parchment in a wooden case, for letters, maps and contracts.",
  },
  {
    id: "gear_map_case",
    name: "Map case",
    category: "Gear",
    valueInCoins: 3,
    shopD66: 52,
    notes: "A capped tube that keeps scrolls and maps dry and uncreased.",
  },
  {
    id: "gear_healers_kit",
    name: "Healer's kit",
    category: "Gear",
    valueInCoins: 10,
    shopD66: 53,
    notes: "Bandages, splints, needle and thread. Gives advantage on tests to tend wounds and to end the Bleeding Condition.",
  },
  {
    id: "gear_gaming_set",
    name: "Gaming set",
    category: "Gear",
    valueInCoins: 1,
    shopD66: 54,
    notes: "A deck of painted cards and a pair of bone dice. A fine way to pass the night or lighten a purse.",
  },
  {
    id: "gear_flute",
    name: "Wooden flute",
    category: "Gear",
    valueInCoins: 12,
    shopD66: 55,
    notes: "A simple six-holed flute. A tune by the campfire or in a tavern can earn coins or goodwill.",
  },
  {
    id: "gear_disguise_kit",
    name: "Disguise kit",
    category: "Gear",
    valueInCoins: 15,
    shopD66: 56,
    notes: "Wigs, paints, putty and spare garments. Gives advantage on tests to pass as someone else.",
  },
  {
    id: "gear_thieves_tools",
    name: "Thieves' tools",
    category: "Gear",
    valueInCoins: 15,
    shopD66: 61,
    notes: "Picks, tension wrenches and a small file. Needed to open a lock without its key.",
  },
  {
    id: "gear_spyglass",
    name: "Spyglass",
    category: "Gear",
    valueInCoins: 40,
    shopD66: 62,
    notes: "A brass telescope that brings distant things ten times closer.",
  },
  {
    id: "gear_hourglass",
    name: "Hourglass",
    category: "Gear",
    valueInCoins: 20,
    shopD66: 63,
    notes: "Runs for exactly one hour. Useful for watches, rituals and deadlines.",
  },
  {
    id: "gear_bell_and_string",
    name: "Bell and string",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 64,
    notes: "A small brass bell on a long string. Stretched across a path, it warns the camp of anyone who passes.",
  },
  {
    id: "gear_ten_foot_pole",
    name: "Ten-foot pole",
    category: "Gear",
    valueInCoins: 2,
    shopD66: 65,
    notes: "A long ash pole for prodding suspicious floors, sounding water and reaching what you would rather not touch.",
  },
  {
    id: "gear_food_rations",
    name: "A week's worth of food rations",
    category: "Gear",
    valueInCoins: 14,
    shopD66: 66,
    notes: "Hard bread, dried meat, cheese and nuts: enough to feed one person for seven days on the road.",
  },
];

// The plain weapons and armour that starting characters carry.
export const STANDARD_WEAPONS = [
  {
    id: "weapon_longsword",
    name: "Longsword",
    category: "Weapon",
    valueInCoins: 15,
    notes: "A straight, double-edged blade made for one hand. The weapon of soldiers and knights across the realm.",
    attackData: {
      attribute: "STR",
      damageType: NORMAL_DAMAGE,
      special: "Standard melee weapon",
      isMelee: true,
      weaponCategory: "one-handed-melee",
    },
  },
  {
    id: "weapon_light_blade",
    name: "One-handed light melee weapon (rapier, shortsword)",
    category: "Weapon",
    valueInCoins: 12,
    notes: "A quick, light blade that rewards a nimble hand more than a strong arm.",
    attackData: {
      attribute: "DEX",
      damageType: NORMAL_DAMAGE,
      special: "Finesse / Light weapon",
      isMelee: true,
      weaponCategory: "one-handed-melee-light",
    },
  },
  {
    id: "weapon_quarterstaff",
    name: "Quarterstaff (wooden staff)",
    category: "Weapon",
    valueInCoins: 2,
    notes: "A length of hardwood as tall as its bearer, swung with both hands. A walking stick that can crack skulls.",
    attackData: {
      attribute: "STR",
      damageType: NORMAL_DAMAGE,
      special: "Standard melee weapon",
      isMelee: true,
      weaponCategory: "two-handed-melee",
    },
  },
];

export const STANDARD_ARMOR = [
  {
    id: "armor_studded_leather",
    name: "Light armor (studded leather)",
    category: "Armor",
    valueInCoins: 20,
    defenseValue: 2,
    notes: "A leather jerkin set with rows of iron rivets, the first armour of many a sellsword.",
    equipEffect: "Defense 2; Light armor: disadvantage on tests to use spell skills",
  },
  {
    id: "armor_leather",
    name: "Light armor (leather)",
    category: "Armor",
    valueInCoins: 15,
    defenseValue: 2,
    notes: "A plain boiled-leather coat, stiff at first and shaped to its wearer after a season on the road.",
    equipEffect: "Defense 2; Light armor: disadvantage on tests to use spell skills",
  },
  {
    id: "shield_round",
    name: "Round shield",
    category: "Shield",
    valueInCoins: 8,
    defenseValue: 1,
    notes: "A round board shield of linden wood with an iron boss, light enough to carry all day.",
    equipEffect: "Defense 1 while held in the off hand",
  },
];

// Weapons the smiths and bowyers sell, by weapon category. Ranged and light weapons are aimed
// with DEX, the rest swung with STR.
const weapon = (id, name, valueInCoins, attribute, weaponCategory, special, notes, extra = {}) => ({
  id,
  name,
  category: "Weapon",
  valueInCoins,
  notes,
  attackData: {
    attribute,
    damageType: NORMAL_DAMAGE,
    special,
    isMelee: weaponCategory !== "two-handed-ranged" && weaponCategory !== "one-handed-ranged",
    weaponCategory,
    ...extra,
  },
});

const RANGED_TWO_HANDS = "Ranged weapon, wielded with both hands";
const RANGED_ONE_HAND = "Thrown or one-handed ranged weapon";
const HEAVY = "Two-handed melee weapon";
const LIGHT = "Finesse / Light weapon";
const STANDARD = "Standard melee weapon";
const VERSATILE = "Versatile: one hand, or both hands for a heavier blow";

export const SHOP_WEAPONS = [
  weapon("weapon_shortbow", "Shortbow", 20, "DEX", "two-handed-ranged", RANGED_TWO_HANDS,
    "A curved bow of horn and ash, short enough to loose from horseback or a crowded alley."),
  weapon("weapon_longbow", "Longbow", 30, "DEX", "two-handed-ranged", RANGED_TWO_HANDS,
    "A yew bow as tall as its archer. It takes years to master and outranges almost anything on the field."),
  weapon("weapon_crossbow", "Crossbow", 28, "DEX", "two-handed-ranged", RANGED_TWO_HANDS,
    "A stocked bow with a trigger and a cranked string. Slow to reload, but any steady hand can aim it."),
  weapon("weapon_sling", "Sling", 2, "DEX", "two-handed-ranged", RANGED_TWO_HANDS,
    "A leather pouch on two cords. A river stone from it can crack a helmet, and ammunition lies everywhere."),
  weapon("weapon_throwing_knives", "Throwing knives", 6, "DEX", "one-handed-ranged", RANGED_ONE_HAND,
    "A bandolier of balanced, hiltless blades, made to be flicked from the hand at a close target."),
  weapon("weapon_javelin", "Javelin", 4, "DEX", "one-handed-ranged", RANGED_ONE_HAND,
    "A light spear with a weighted head, thrown overhand. Soldiers carry a bundle of them into battle."),
  weapon("weapon_throwing_axe", "Throwing axe", 6, "DEX", "one-handed-ranged", RANGED_ONE_HAND,
    "A small, heavy-bladed axe that turns once in the air and bites deep. Handy for kindling between fights."),
  weapon("weapon_hand_crossbow", "Hand crossbow", 40, "DEX", "one-handed-ranged", RANGED_ONE_HAND,
    "A gnomish miniature crossbow fired with one hand, favoured by duellists, spies and cautious merchants."),
  weapon("weapon_greatsword", "Greatsword", 35, "STR", "two-handed-melee", HEAVY,
    "A blade as long as a man is tall, swung in wide arcs with both hands. Few armours stop it."),
  weapon("weapon_greataxe", "Greataxe", 30, "STR", "two-handed-melee", HEAVY,
    "A double-bitted axe on a long haft. It splits shields as readily as it splits firewood."),
  weapon("weapon_maul", "Maul", 25, "STR", "two-handed-melee", HEAVY,
    "A block of iron on a stout handle. What it cannot cut, it crushes."),
  weapon("weapon_halberd", "Halberd", 28, "STR", "two-handed-melee", HEAVY,
    "An axe blade, a spike and a hook on a long pole: the city watch's answer to riders and brawlers alike."),
  weapon("weapon_dagger", "Dagger", 4, "DEX", "one-handed-melee-light", LIGHT,
    "A double-edged knife with a cross-guard. Everyone carries one; the wise keep a second in the boot."),
  weapon("weapon_shortsword", "Shortsword", 10, "DEX", "one-handed-melee-light", LIGHT,
    "A broad, short stabbing blade, quick in the press of a melee and easy to hide under a cloak."),
  weapon("weapon_rapier", "Rapier", 18, "DEX", "one-handed-melee-light", LIGHT,
    "A slender thrusting sword with a swept hilt, the weapon of fencing masters and quarrelsome nobles."),
  weapon("weapon_sickle", "Sickle", 3, "DEX", "one-handed-melee-light", LIGHT,
    "A farmer's curved harvesting blade, sharpened for a darker crop."),
  weapon("weapon_mace", "Mace", 10, "STR", "one-handed-melee", STANDARD,
    "A flanged iron head on a short haft. Priests favour it: it breaks bones without spilling much blood."),
  weapon("weapon_battle_axe", "Battle axe", 12, "STR", "one-handed-melee", STANDARD,
    "A bearded axe balanced for one hand, its blade hooked to pull shields aside."),
  weapon("weapon_scimitar", "Scimitar", 15, "STR", "one-handed-melee", STANDARD,
    "A curved desert sword that slashes from the saddle and sings as it cuts."),
  weapon("weapon_flail", "Flail", 12, "STR", "one-handed-melee", STANDARD,
    "A spiked ball on a chain. It swings around a raised shield and is hard to parry."),
  weapon("weapon_morning_star", "Morning star", 14, "STR", "one-handed-melee", STANDARD,
    "A spiked club of iron-banded oak, cheap to make and terrible to receive."),
  weapon("weapon_spear", "Spear", 5, "STR", "one-handed-melee", VERSATILE,
    "An ash shaft with a leaf-shaped head. Held in one hand behind a shield, or in both to strike harder.",
    { versatileTwoHanded: true }),
  weapon("weapon_bastard_sword", "Bastard sword", 25, "STR", "one-handed-melee", VERSATILE,
    "A hand-and-a-half sword with a long grip: a knight's blade on horseback, a greatsword on foot.",
    { versatileTwoHanded: true }),
  weapon("weapon_trident", "Trident", 15, "STR", "one-handed-melee", VERSATILE,
    "A three-pronged fishing spear from the coast, as good at pinning a foe as a fish.",
    { versatileTwoHanded: true }),
];

const armor = (id, name, valueInCoins, defenseValue, heavy, notes) => ({
  id,
  name,
  category: "Armor",
  valueInCoins,
  defenseValue,
  notes,
  equipEffect: heavy
    ? `Defense ${defenseValue}; Heavy armor: disadvantage on DEX tests and on tests to use spell skills`
    : `Defense ${defenseValue}; Light armor: disadvantage on tests to use spell skills`,
});

const shield = (id, name, valueInCoins, notes) => ({
  id,
  name,
  category: "Shield",
  valueInCoins,
  defenseValue: 1,
  notes,
  equipEffect: "Defense 1 while held in the off hand",
});

// Light armour gives Defense 2, heavy armour Defense 3; a shield gives 1 while it is held.
export const SHOP_ARMOR = [
  armor("armor_padded", "Padded armor", 8, 2, false,
    "Quilted layers of linen and wool. Warm, cheap and quiet, and better than a bare chest."),
  armor("armor_leather_shop", "Leather armor", 15, 2, false,
    "A boiled-leather breastplate with softer shoulder pieces, supple enough to climb and tumble in."),
  armor("armor_hide", "Hide armor", 12, 2, false,
    "Thick furs and pelts stitched together by hunters of the north. It smells of the animal it came from."),
  armor("armor_chain_shirt", "Chain shirt", 30, 2, false,
    "A knee-length shirt of riveted rings worn under a tunic, light enough for a long march."),
  armor("armor_scale_mail", "Scale mail", 35, 2, false,
    "Overlapping steel scales sewn onto a leather coat. It rustles with every step."),
  armor("armor_breastplate", "Breastplate", 45, 2, false,
    "A fitted steel cuirass over a padded jerkin: good protection that leaves the limbs free."),
  armor("armor_ring_mail", "Ring mail armor", 40, 3, true,
    "Heavy iron rings sewn onto leather from neck to knee. Old-fashioned, dependable and tiring to wear."),
  armor("armor_splint", "Splint armor", 60, 3, true,
    "Vertical strips of steel riveted to a leather backing, with mail at the joints."),
  armor("armor_full_plate", "Full plate armor", 90, 3, true,
    "Articulated steel from helm to sabatons, fitted by an armourer. Worth a small farm, and it feels like wearing one."),
  shield("shield_square", "Square shield", 10,
    "A flat rectangular board shield rimmed with iron, broad enough to hide behind when arrows fly."),
  shield("shield_kite", "Kite shield", 14,
    "A tall, tapering shield that guards a rider's leg as well as the body. Painted with its owner's colours."),
];

// Consumables: one unit leaves the inventory when used. `use` is what drinking or eating it does:
// hit points healed (dice and bonus), Focus recovered, conditions ended or granted.
export const CONSUMABLES = [
  {
    id: "consumable_healing_draught",
    name: "Healing draught",
    category: "Consumable",
    valueInCoins: 15,
    notes: "A red, bitter tonic of comfrey and troll's blood in a stoppered vial. Drink: heal 1d6 + 2 HP.",
    use: { heal: { dice: 1, bonus: 2 } },
  },
  {
    id: "consumable_greater_healing_draught",
    name: "Greater healing draught",
    category: "Consumable",
    valueInCoins: 40,
    notes: "A thick, glowing crimson draught brewed by temple alchemists. Drink: heal 2d6 + 2 HP.",
    use: { heal: { dice: 2, bonus: 2 } },
  },
  {
    id: "consumable_clarity_draught",
    name: "Clarity draught",
    category: "Consumable",
    valueInCoins: 25,
    notes: "A cold, mint-blue infusion that clears the head like a winter morning. Drink: recover 1 Focus.",
    use: { focus: 1 },
  },
  {
    id: "consumable_antidote",
    name: "Antidote",
    category: "Consumable",
    valueInCoins: 12,
    notes: "Charcoal, milk thistle and a drop of serpent venom. Drink: ends the Poisoned and Sickened Conditions.",
    use: { ends: ["Poisoned", "Sickened"] },
  },
  {
    id: "consumable_trail_rations",
    name: "Trail rations (1 day)",
    category: "Consumable",
    valueInCoins: 2,
    notes: "Hard tack, smoked sausage and a twist of dried fruit: a day's food. Eat: ends the Starving Condition.",
    use: { ends: ["Starving"] },
  },
  {
    id: "consumable_smelling_salts",
    name: "Smelling salts",
    category: "Consumable",
    valueInCoins: 6,
    notes: "A pinch of sharp ammonia crystals in a tin. Held under the nose: ends the Sleeping and Dizzy Conditions.",
    use: { ends: ["Sleeping", "Dizzy"] },
  },
];

// What lighting a torch does: it burns down and is gone.
export const TORCH_USE = Object.freeze({ message: "The torch flares up: it burns for about an hour and lights the spaces around you." });

export const STANDARD_EQUIPMENT = [
  ...ADVENTURING_GEAR,
  ...STANDARD_WEAPONS,
  ...STANDARD_ARMOR,
  ...SHOP_WEAPONS,
  ...SHOP_ARMOR,
  ...CONSUMABLES,
];

// The shop's shelves, in the order it shows them. The generic starting weapon stays off the
// shelves: the shop sells the named rapier and shortsword instead.
export const SHOP_SECTIONS = Object.freeze([
  { id: "weapons", title: "Weapons", items: [...STANDARD_WEAPONS.filter((item) => item.id !== "weapon_light_blade"), ...SHOP_WEAPONS] },
  { id: "armor", title: "Armor & Shields", items: [...STANDARD_ARMOR, ...SHOP_ARMOR] },
  { id: "consumables", title: "Consumables", items: CONSUMABLES },
  { id: "gear", title: "Adventuring gear", items: ADVENTURING_GEAR },
]);

const byLowerName = new Map(STANDARD_EQUIPMENT.map((item) => [item.name.toLowerCase(), item]));

// The standard record with this name (any letter case, surrounding blanks ignored), or undefined.
export function findStandardItem(name) {
  if (typeof name !== "string") return undefined;
  return byLowerName.get(name.trim().toLowerCase());
}

// The gear record with this d66 shop code, or undefined.
export function findGearByShopCode(code) {
  return ADVENTURING_GEAR.find((item) => item.shopD66 === code);
}

// The free adventuring gear every new character starts with (inventory ids, quantities).
const STARTING_GEAR = [
  ["start_bedroll", "Bedroll", 1],
  ["start_blanket", "Blanket", 1],
  ["start_tent", "Small tent", 1],
  ["start_waterskin", "Waterskin", 1],
  ["start_food", "A week's worth of food rations", 1],
  ["start_torch", "Torch", 3],
];

// A fresh copy of the starting inventory (inventory items, not shared with any other record).
export function createStartingInventory() {
  return STARTING_GEAR.map(([id, name, quantity]) => {
    const gear = findStandardItem(name);
    return {
      id,
      name: gear.name,
      quantity,
      category: gear.category,
      notes: gear.notes,
      valueInCoins: gear.valueInCoins,
      shopD66: gear.shopD66,
    };
  });
}

export const UNARMED_ATTACK_ID = "attack_unarmed";

// The bare-handed attack every character keeps in its attack list.
export function createUnarmedAttack() {
  return {
    id: UNARMED_ATTACK_ID,
    name: "Bare hands (Fists / Kicks)",
    attribute: "STR",
    damageType: NORMAL_DAMAGE,
    special: "Unarmed strike with fists, elbows, knees or kicks",
    isMelee: true,
    weaponCategory: "bare-hands",
  };
}
