# Bounds the jobs that take the most memory, so that a build with as many jobs as cores fits the
# machine: a link of the sanitizer builds takes up to 1.6 GB, a compile of the record readers or of
# a page test about 1 GB. Ninja runs every other job as wide as -j allows.
#
# The pools follow the machine's memory: one link for each 4 GB and one heavy compile for each 2 GB,
# after 4 GB kept for everything else, each between 1 and the number of cores.
cmake_host_system_information(RESULT velkor_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
cmake_host_system_information(RESULT velkor_cores QUERY NUMBER_OF_PHYSICAL_CORES)
if(velkor_cores LESS 1)
  set(velkor_cores 1)
endif()

function(velkor_pool_size out per_job_mb)
  math(EXPR size "(${velkor_memory_mb} - 4096) / ${per_job_mb}")
  if(size LESS 1)
    set(size 1)
  elseif(size GREATER velkor_cores)
    set(size ${velkor_cores})
  endif()
  set(${out} ${size} PARENT_SCOPE)
endfunction()

velkor_pool_size(velkor_link_jobs 4096)
velkor_pool_size(velkor_heavy_jobs 2048)
set_property(GLOBAL APPEND PROPERTY JOB_POOLS velkor_link=${velkor_link_jobs}
                                              velkor_heavy=${velkor_heavy_jobs})
set(CMAKE_JOB_POOL_LINK velkor_link)
message(STATUS "Job pools: ${velkor_link_jobs} links, ${velkor_heavy_jobs} heavy compiles at once")

# velkor_heavy_compiles(TARGET...) puts every compile of these targets into the heavy pool.
function(velkor_heavy_compiles)
  foreach(target IN LISTS ARGN)
    set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE velkor_heavy)
  endforeach()
endfunction()
