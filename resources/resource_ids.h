// Resource ids of the executable image.

#ifndef TESSERA_RESOURCES_RESOURCE_IDS_H_
#define TESSERA_RESOURCES_RESOURCE_IDS_H_

#define IDI_TESSERA 120
#define IDI_SMALL 121

#endif  // TESSERA_RESOURCES_RESOURCE_IDS_H_
